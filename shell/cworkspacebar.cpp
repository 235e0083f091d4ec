#include "shell/cworkspacebar.h"

#include "document/grid/clistctrlcombo.h"
#include "document/pictures/cobjectimagelist.h"
#include "document/session/currentdatabase.h"
#include "platform/utf16.h"

#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int BUTTON_SIZE = 18;

// The plus and minus signs of Add and Delete.
QIcon SignIcon(bool plus)
{
    QPixmap pixmap(BUTTON_SIZE, BUTTON_SIZE);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QColor colour = plus ? QColor(0, 128, 0) : QColor(192, 0, 0);
    painter.fillRect(3, 8, 12, 3, colour);
    if (plus)
        painter.fillRect(8, 3, 3, 12, colour);
    return QIcon(pixmap);
}

// A pane that can be moved, torn off and docked again, but not closed from its caption:
// the View menu's item shows and hides the workspace.
void InitPane(QDockWidget& pane, const QString& name, const wchar_t* title, const QIcon& icon, QWidget& contents)
{
    pane.setObjectName(name);
    pane.setWindowTitle(platform::ToQString(title));
    pane.setWindowIcon(icon);
    pane.setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    pane.setWidget(&contents);
}

// Whether the window can be seen: a pane behind the other's tab keeps its size and place
// (and counts as visible) but shows nothing.
bool IsSeen(const QWidget& window) { return window.isVisible() && !window.visibleRegion().isEmpty(); }

} // namespace

CWorkspaceBar::CWorkspaceBar(QMainWindow& frame, const WorkspaceServices& services)
    : m_wndTree(services.images, services.activateDocument)
    , m_wndRecentFiles(services.nextRecentFile, services.openFile)
    , m_databaseOpened(services.databaseOpened)
    , m_openExistingFile(services.openExistingFile)
{
    m_wndToolBar.setObjectName(QStringLiteral("workspaceToolBar%1").arg(TOOLBAR_ID));
    m_wndToolBar.setMovable(false);
    m_wndToolBar.setFloatable(false);
    m_wndToolBar.setIconSize(QSize(BUTTON_SIZE, BUTTON_SIZE));
    const auto addButton = [this](const QIcon& icon, const wchar_t* tip, int id, void (CWorkspaceBar::*handler)()) {
        QAction* action = m_wndToolBar.addAction(icon, platform::ToQString(tip));
        action->setToolTip(platform::ToQString(tip));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    QStyle* style = m_wndToolBar.style();
    m_pActAdd = addButton(SignIcon(true), STR_TIP_ADD_OBJECT, ID_ADD_OBJECT, &CWorkspaceBar::OnAddObject);
    m_pActDelete = addButton(SignIcon(false), STR_TIP_DELETE_OBJECT, ID_DELETE_OBJECT, &CWorkspaceBar::OnDeleteObject);
    m_wndToolBar.addSeparator();
    m_pActViewSchema = addButton(style->standardIcon(QStyle::SP_FileDialogContentsView), STR_TIP_VIEW_SCHEMA,
                                 ID_VIEW_SCHEMA, &CWorkspaceBar::OnViewSchema);
    m_pActViewData = addButton(style->standardIcon(QStyle::SP_FileDialogDetailedView), STR_TIP_VIEW_DATA,
                               ID_VIEW_DATA, &CWorkspaceBar::OnViewData);
    m_wndToolBar.addSeparator();
    m_pActReload =
        addButton(style->standardIcon(QStyle::SP_BrowserReload), STR_TIP_RELOAD, ID_RELOAD, &CWorkspaceBar::OnReload);

    auto* layout = new QVBoxLayout(&m_wndTreeClient);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(&m_wndToolBar);
    layout->addWidget(&m_wndTree, 1);

    InitPane(m_wndTreePane, QStringLiteral("workspaceTree"), STR_TAB_DATABASE,
             services.images.GetIcon(OBJECT_IMAGE_DATABASE), m_wndTreeClient);
    InitPane(m_wndRecentPane, QStringLiteral("workspaceRecentFiles"), STR_TAB_RECENT_FILE,
             style->standardIcon(QStyle::SP_FileDialogDetailedView), m_wndRecentFiles);
    frame.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::South);
    frame.addDockWidget(Qt::LeftDockWidgetArea, &m_wndTreePane);
    frame.addDockWidget(Qt::LeftDockWidgetArea, &m_wndRecentPane);
    frame.tabifyDockWidget(&m_wndTreePane, &m_wndRecentPane);
    m_wndRecentPane.raise();

    // The toolbar's object buttons serve the tree while it can be seen.
    connect(&m_wndTreePane, &QDockWidget::visibilityChanged, this, [this] { UpdateCommands(); });
    m_wndRecentFiles.SetFileOpened([this] { ShowTreeTab(); });
    UpdateCommands();
}

CWorkspaceBar::~CWorkspaceBar() = default;

void CWorkspaceBar::SetObjectKind(int kind)
{
    const ObjectCommands commands = AvailableObjectCommands(kind);
    m_bCanAdd = commands.bAdd;
    m_bCanDelete = commands.bDelete;
    m_bCanViewSchema = commands.bViewSchema;
    m_bCanViewData = commands.bViewData;
    UpdateCommands();
}

void CWorkspaceBar::ShowTreeTab()
{
    m_wndTreePane.raise();
    UpdateCommands();
}

bool CWorkspaceBar::IsTreeShown() const { return IsSeen(m_wndTree); }

bool CWorkspaceBar::IsShown() const { return !m_wndTreePane.isHidden() || !m_wndRecentPane.isHidden(); }

void CWorkspaceBar::SetShown(bool show)
{
    m_wndTreePane.setVisible(show);
    m_wndRecentPane.setVisible(show);
    UpdateCommands();
}

void CWorkspaceBar::TakeKeyboard()
{
    if (!IsShown())
        return;
    // The tree while a database is open, else the recent files; a pane behind the
    // other's tab gives way to the one in front. Before the window has laid its panes
    // out neither can be seen yet, and the keyboard waits in the one it is meant for.
    const bool database = m_databaseOpened();
    QWidget* tree = m_wndTree.GetTreeView();
    QWidget* recent = m_wndRecentFiles.GetList().GetGrid();
    QWidget* target = database ? tree : recent;
    QWidget* other = database ? recent : tree;
    if (!IsSeen(*target) && IsSeen(*other))
        target = other;
    target->setFocus(Qt::OtherFocusReason);
}

void CWorkspaceBar::UpdateCommands()
{
    const bool treeShown = IsTreeShown();
    m_pActAdd->setEnabled(treeShown && m_bCanAdd);
    m_pActDelete->setEnabled(treeShown && m_bCanDelete);
    m_pActViewSchema->setEnabled(treeShown && m_bCanViewSchema);
    m_pActViewData->setEnabled(treeShown && m_bCanViewData);
    m_pActReload->setEnabled(m_databaseOpened());
}

void CWorkspaceBar::OnAddObject()
{
    m_wndTree.DoAdd();
}

void CWorkspaceBar::OnDeleteObject()
{
    if (ConfirmObjectDelete(&m_wndTree))
        m_wndTree.DoDelete();
}

void CWorkspaceBar::OnViewSchema()
{
    m_wndTree.DoView();
}

void CWorkspaceBar::OnViewData()
{
    m_wndTree.DoEdit();
}

void CWorkspaceBar::OnReload()
{
    if (!m_databaseOpened() || g_strOpenDbPath.empty())
        return;
    // The open closes the data windows and clears the workspace itself, and only once
    // the file has proved to be a database: a file replaced by anything else leaves
    // the workspace as it was.
    const std::wstring path = g_strOpenDbPath;
    m_openExistingFile(path);
    ShowTreeTab();
}
