/*
 * Shows the open database as a tree and turns clicks, keys and menu choices on it into messages to
 * the main frame. The tree has a root, then folders of tables, indexes, triggers and views, then
 * each object, and under each table a Fields folder of columns. CObjectTreeView is the widget: it
 * passes clicks to its parent CDbTreeCtrl by message, and keys and context menus by direct call.
 * CDbTreeCtrl fills folders from the global name lists in slices on a zero-interval timer, deletes
 * a cleared tree in slices on the same timer, keeps folders in step with the lists, and runs an
 * in-place rename box. Each item stores its kind under KIND_ROLE, and an object's kind is always
 * its folder's kind plus one.
 */
#include "shell/cdbtreectrl.h"

#include "data/cadbsqldb.h"
#include "data/cadbsqlexception.h"
#include "data/constants.h"
#include "data/currentdb.h"
#include "data/formatstring.h"
#include "data/readtransaction.h"
#include "document/session/cmainframebase.h"
#include "document/pictures/cobjectimagelist.h"
#include "document/session/currentdatabase.h"
#include "document/session/openrequest.h"
#include "platform/messagebox.h"
#include "platform/names.h"
#include "platform/utf16.h"
#include "platform/widgets/popupmenu.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <algorithm>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

// While this is nonzero, clicks, double-clicks and Enter on the tree reach no handler; OnMessage
// sets and clears it on UM_TREE_LOCK and UM_TREE_UNLOCK.
int g_bTreeClickLock = 0;

namespace {

constexpr int KIND_ROLE = Qt::UserRole;

// What opening an object asks of the main frame.
constexpr CDbTreeCtrl::ObjectMessages kOpenMessages{UM_OPEN_TABLE_DATA, UM_OPEN_INDEX, UM_EDIT_TRIGGER,
                                                    UM_OPEN_VIEW_DATA};

int KindValue(NodeKind kind)
{
    return static_cast<int>(kind);
}

// How far below the root every item of the kind stands: the root, the four folders, the
// objects, a table's Fields folder, a column; -1 for no kind of the tree.
int KindDepth(int kind)
{
    // FindDescendantByKind compares these depths to stop descending below the level where a kind
    // can be found.
    switch (static_cast<NodeKind>(kind)) {
    case NodeKind::DatabaseRoot: return 0;
    case NodeKind::TablesFolder:
    case NodeKind::IndexesFolder:
    case NodeKind::TriggersFolder:
    case NodeKind::ViewsFolder: return 1;
    case NodeKind::Table:
    case NodeKind::Index:
    case NodeKind::Trigger:
    case NodeKind::View: return 2;
    case NodeKind::FieldsFolder: return 3;
    case NodeKind::Field: return 4;
    default: return -1;
    }
}

} // namespace

// Folders offer only Add; tables offer every object command; indexes and triggers offer Delete and
// View Schema; views offer all but Rename. The root, the columns and unknown kinds offer nothing.
ObjectCommands ObjectCommandsForKind(int kind)
{
    ObjectCommands commands;
    switch (static_cast<NodeKind>(kind)) {
    case NodeKind::TablesFolder:
    case NodeKind::IndexesFolder:
    case NodeKind::TriggersFolder:
    case NodeKind::ViewsFolder:
    case NodeKind::FieldsFolder: commands.bAdd = true; break;
    case NodeKind::Table:
        commands.bDelete = commands.bViewSchema = commands.bViewData = commands.bRename = true;
        break;
    case NodeKind::Index:
    case NodeKind::Trigger: commands.bDelete = commands.bViewSchema = true; break;
    case NodeKind::View: commands.bDelete = commands.bViewSchema = commands.bViewData = true; break;
    default: break;
    }
    return commands;
}

ObjectCommands AvailableObjectCommands(int kind)
{
    ObjectCommands commands = ObjectCommandsForKind(kind);
    // In a read-only database only the viewing commands remain.
    if (g_pCurrentDb && g_pCurrentDb->IsReadOnly())
        commands.bAdd = commands.bDelete = commands.bRename = false;
    return commands;
}

bool ConfirmObjectDelete(QWidget* owner)
{
    // The second button, No, is the default, so pressing Enter at the box deletes nothing.
    return platform::MessageBox(owner, STR_DELETE_CONFIRM, STR_DELETE_CONFIRM_CAPTION,
                                platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) ==
           platform::IDYES;
}

CObjectTreeView::CObjectTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(OBJECT_IMAGE_SIZE, OBJECT_IMAGE_SIZE));
    setUniformRowHeights(true);
}

// Lays the item out as the style would draw it, with its icon when it has one, and returns just
// the text part; the rename box covers that part.
QRect CObjectTreeView::ItemTextRect(QTreeWidgetItem* item) const
{
    const QModelIndex index = indexFromItem(item);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(index);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = item->text(0);
    if (!item->icon(0).isNull()) {
        option.features |= QStyleOptionViewItem::HasDecoration;
        option.icon = item->icon(0);
        option.decorationSize = iconSize();
    }
    return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
}

void CObjectTreeView::mousePressEvent(QMouseEvent* event)
{
    QTreeWidget::mousePressEvent(event);
    // The base handler has already moved the current item, so the parent reads the new selection.
    if (event->button() == Qt::LeftButton && g_bTreeClickLock == 0)
        platform::SendMessage(dynamic_cast<platform::MessageTarget*>(parentWidget()), UM_TREE_CLICK, 0, 0);
}

void CObjectTreeView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const int kind = CDbTreeCtrl::KindOf(itemAt(event->position().toPoint()));
    const bool opens = kind == KindValue(NodeKind::Table) || kind == KindValue(NodeKind::Index) ||
                       kind == KindValue(NodeKind::Trigger) || kind == KindValue(NodeKind::View);
    // A double-click on an object opens it instead of expanding it. Expanding is turned back on
    // afterwards so folders still expand.
    setExpandsOnDoubleClick(!opens);
    QTreeWidget::mouseDoubleClickEvent(event);
    setExpandsOnDoubleClick(true);
    if (event->button() == Qt::LeftButton && g_bTreeClickLock == 0)
        platform::SendMessage(dynamic_cast<platform::MessageTarget*>(parentWidget()), UM_TREE_DBLCLK, 0, 0);
}

void CObjectTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu key asks for the menu at the mouse position, as a right click does.
    const QPoint point = event->reason() == QContextMenuEvent::Keyboard ? QPoint(-1, -1) : event->globalPos();
    if (auto* owner = dynamic_cast<CDbTreeCtrl*>(parentWidget()))
        owner->OnContextMenu(point);
    event->accept();
}

void CObjectTreeView::keyPressEvent(QKeyEvent* event)
{
    auto* owner = dynamic_cast<CDbTreeCtrl*>(parentWidget());
    // These are the same commands the context menu enables, so Delete and F2 do nothing where the
    // menu item would be disabled.
    const ObjectCommands commands = AvailableObjectCommands(CDbTreeCtrl::KindOf(currentItem()));
    // Only unmodified keys are taken here; everything else, navigation included, goes to the base
    // class.
    if (owner && event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (g_bTreeClickLock == 0)
                owner->OnTreeDblClk();
            event->accept();
            return;
        case Qt::Key_Delete:
            if (commands.bDelete)
                owner->OnDelete();
            event->accept();
            return;
        case Qt::Key_F2:
            if (commands.bRename)
                owner->OnRename();
            event->accept();
            return;
        default:
            break;
        }
    }
    QTreeWidget::keyPressEvent(event);
}

CDbTreeCtrl::CDbTreeCtrl(const CObjectImageList& images, ActivateDocument activateDocument, QWidget* parent)
    : QWidget(parent)
    , m_images(images)
    , m_activateDocument(std::move(activateDocument))
    , m_tree(this)
    , m_editRename(this)
{
    // The widget itself takes focus only by Tab.
    setFocusPolicy(Qt::TabFocus);
    // The focus that comes to this window (Tab, the pane) goes on to the tree itself.
    setFocusProxy(&m_tree);
    m_tree.setObjectName(QStringLiteral("tree%1").arg(TREE_ID));
    // The box lies in the tree's viewport, so that it scrolls and clips with the items.
    m_editRename.setParent(m_tree.viewport());
    m_editRename.setObjectName(QStringLiteral("renameEdit%1").arg(RENAME_EDIT_ID));
    m_editRename.hide();
    m_editRename.installEventFilter(this);
    // This sets the starting size; resizeEvent keeps the tree filling the widget afterwards.
    m_tree.setGeometry(rect());
    // The focus leaving the box (not for its own context menu) commits.
    connect(&m_editRename, &QLineEdit::editingFinished, this, [this] { CommitRename(); });
    // The box is moved whenever scrolling, expanding or collapsing moves the item under rename.
    const auto follow = [this] { PlaceRenameEdit(); };
    connect(m_tree.verticalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(m_tree.horizontalScrollBar(), &QScrollBar::valueChanged, this, follow);
    connect(&m_tree, &QTreeWidget::itemExpanded, this, follow);
    connect(&m_tree, &QTreeWidget::itemCollapsed, this, follow);
    connect(&m_tree, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ReportSelection(current); });
    // A zero interval runs one slice each time the event loop is idle, so filling or deleting
    // never blocks the window for long.
    m_fillTimer.setInterval(0);
    connect(&m_fillTimer, &QTimer::timeout, this, [this] { FillSlice(); });
}

bool CDbTreeCtrl::eventFilter(QObject* watched, QEvent* event)
{
    // Enter and Escape end the rename here: neither goes on to the tree, where Enter
    // would open the item.
    if (watched == &m_editRename && event->type() == QEvent::KeyPress && m_hRenameItem) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            CommitRename();
            return true;
        case Qt::Key_Escape:
            CancelRename();
            m_tree.setFocus();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

CDbTreeCtrl::~CDbTreeCtrl()
{
    // Items still in the tree belong to m_tree; only items taken out by Clear and not yet deleted
    // are freed here.
    for (QTreeWidgetItem* item : m_arrDiscarded)
        delete item;
}

void CDbTreeCtrl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree.setGeometry(0, 0, width(), height());
}

int CDbTreeCtrl::KindOf(const QTreeWidgetItem* item)
{
    // A null item gives -1, the same value KindDepth uses for no kind.
    return item ? item->data(0, KIND_ROLE).toInt() : -1;
}

QTreeWidgetItem* CDbTreeCtrl::SelectedItem() const
{
    return m_tree.currentItem();
}

QTreeWidgetItem* CDbTreeCtrl::NewItem(const std::wstring& text, NodeKind kind, int image) const
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, platform::ToQString(text));
    item->setData(0, KIND_ROLE, KindValue(kind));
    item->setIcon(0, m_images.GetIcon(image));
    return item;
}

QTreeWidgetItem* CDbTreeCtrl::AddItem(QTreeWidgetItem* parent, const std::wstring& text, NodeKind kind, int image)
{
    QTreeWidgetItem* item = NewItem(text, kind, image);
    if (parent)
        parent->addChild(item);
    else
        m_tree.addTopLevelItem(item);
    return item;
}

QTreeWidgetItem* CDbTreeCtrl::Root() const
{
    // Null once Clear has emptied the tree, and before LoadTables has run.
    return m_tree.topLevelItemCount() ? m_tree.topLevelItem(0) : nullptr;
}

void CDbTreeCtrl::LoadTables()
{
    // A new filling: its first slice goes in at once.
    m_nFillLeft = TREE_FILL_SLICE;
    // LoadTables must run before the other three loaders: it creates the root they reach through
    // Root(), and it resets the fill budget they share.
    QTreeWidgetItem* root = AddItem(nullptr, g_strDocDbPath, NodeKind::DatabaseRoot, OBJECT_IMAGE_DATABASE);
    LoadFolder(root, NodeKind::TablesFolder, STR_TABLE_FOLDER_WORD, OBJECT_IMAGE_TABLE, g_arrTableNames);
    root->setExpanded(true);
}

void CDbTreeCtrl::LoadIndexes()
{
    LoadFolder(Root(), NodeKind::IndexesFolder, STR_INDEX_FOLDER_WORD, OBJECT_IMAGE_INDEX, g_arrIndexNames);
}

void CDbTreeCtrl::LoadTriggers()
{
    LoadFolder(Root(), NodeKind::TriggersFolder, STR_TRIGGER_FOLDER_WORD, OBJECT_IMAGE_TRIGGER, g_arrTriggerNames);
}

void CDbTreeCtrl::LoadViews()
{
    LoadFolder(Root(), NodeKind::ViewsFolder, STR_VIEW_FOLDER_WORD, OBJECT_IMAGE_VIEW, g_arrViewNames);
}

void CDbTreeCtrl::LoadFolder(QTreeWidgetItem* root, NodeKind folderKind, const wchar_t* word, int image,
                             const std::vector<std::wstring>& names)
{
    if (!root)
        return;
    std::wstring caption;
    // The caption counts the names at once, while the items arrive in later slices.
    FormatString(caption, STR_FOLDER_COUNT_FORMAT, word, static_cast<int>(names.size()));
    QTreeWidgetItem* folder = AddItem(root, caption, folderKind, image);
    // A copy: reading a table's columns must not disturb the list being walked.
    if (!names.empty())
        m_arrPendingFolders.push_back({folder, static_cast<NodeKind>(KindValue(folderKind) + 1), image, names});
    // The loaders share one budget: whatever the tables folder does not use of the first slice
    // goes to the next folder at once, and the rest waits for the timer.
    m_nFillLeft -= FillObjects(m_nFillLeft);
}

size_t CDbTreeCtrl::FillObjects(size_t count)
{
    // Takes up to count names from the folders waiting in order. It gives each finished folder its
    // items in one addChildren call and returns how many items it made.
    size_t put = 0;
    // The columns of the slice's tables in one read.
    std::optional<ReadTransaction> read;
    QList<QTreeWidgetItem*> items;
    while (put < count && !m_arrPendingFolders.empty()) {
        PendingFolder& pending = m_arrPendingFolders.front();
        // This never reads past the end, because only non-empty lists are queued and a folder
        // leaves the queue as soon as next reaches its size.
        const std::wstring& name = pending.names[pending.next++];
        // Made whole before it joins the tree: the folder takes the slice's items at once.
        QTreeWidgetItem* item = NewItem(name, pending.itemKind, pending.image);
        if (pending.itemKind == NodeKind::Table) {
            if (!read)
                read.emplace(g_pCurrentDb);
            AddFieldsFolder(name, item);
        }
        items.append(item);
        ++put;
        if (pending.next == pending.names.size()) {
            pending.folder->addChildren(items);
            items.clear();
            m_arrPendingFolders.pop_front();
        }
    }
    // The loop stopped part way through the front folder, so that folder takes the items made so
    // far.
    if (!items.isEmpty())
        m_arrPendingFolders.front().folder->addChildren(items);
    // The timer restarts only while folders are still waiting; FillSlice stops it.
    if (IsFilling() && !m_fillTimer.isActive())
        m_fillTimer.start();
    return put;
}

void CDbTreeCtrl::FillSlice()
{
    // The deepest items go first, each once it has no children left.
    for (size_t deleted = 0; deleted < TREE_DISCARD_SLICE && !m_arrDiscarded.empty();) {
        QTreeWidgetItem* item = m_arrDiscarded.back();
        if (item->childCount() > 0) {
            m_arrDiscarded.push_back(item->takeChild(item->childCount() - 1));
            continue;
        }
        m_arrDiscarded.pop_back();
        delete item;
        ++deleted;
    }
    FillObjects(TREE_FILL_SLICE);
    // The timer stops only when there is nothing left to fill and nothing left to delete.
    if (!IsFilling() && m_arrDiscarded.empty())
        m_fillTimer.stop();
}

void CDbTreeCtrl::FinishFill()
{
    // Fills every waiting folder at once, with no limit on the count.
    FillObjects(std::numeric_limits<size_t>::max());
}

void CDbTreeCtrl::AddFieldsFolder(const std::wstring& table, QTreeWidgetItem* tableItem)
{
    std::vector<CADbSqlFieldInfo> fields;
    // The caller keeps a ReadTransaction open around this read when it adds many tables.
    try {
        GetTableFields(table, fields);
    } catch (const CADbSqlException&) {
        // A table whose columns cannot be read still shows, with no columns.
        fields.clear();
    }
    std::wstring caption;
    FormatString(caption, STR_FOLDER_COUNT_FORMAT, STR_FIELD_FOLDER_WORD, static_cast<int>(fields.size()));
    QTreeWidgetItem* folder = AddItem(tableItem, caption, NodeKind::FieldsFolder, OBJECT_IMAGE_COLUMN_FOLDER);
    for (const CADbSqlFieldInfo& field : fields)
        AddItem(folder, field.m_strName, NodeKind::Field, OBJECT_IMAGE_COLUMN);
}

QTreeWidgetItem* CDbTreeCtrl::FindItemByKind(QTreeWidgetItem* start, NodeKind kind)
{
    // A folder that is still filling is completed first, so the search and any item added after it
    // see every listed object.
    FinishFill();
    return FindDescendantByKind(start, kind);
}

QTreeWidgetItem* CDbTreeCtrl::FindDescendantByKind(QTreeWidgetItem* start, NodeKind kind)
{
    if (!start)
        return nullptr;
    if (KindOf(start) == KindValue(kind))
        return start;
    // Nothing below an item as deep as the kind is of the kind: the search for a folder
    // passes over the thousands of tables and columns.
    if (KindDepth(KindOf(start)) >= KindDepth(KindValue(kind)))
        return nullptr;
    for (int i = 0; i < start->childCount(); ++i)
        if (QTreeWidgetItem* found = FindDescendantByKind(start->child(i), kind))
            return found;
    return nullptr;
}

QTreeWidgetItem* CDbTreeCtrl::FindChildByName(QTreeWidgetItem* folder, const std::wstring& name)
{
    if (!folder)
        return nullptr;
    const int index = platform::FindName(
        folder->childCount(), [folder](int i) { return platform::FromQString(folder->child(i)->text(0)); }, name);
    return index < 0 ? nullptr : folder->child(index);
}

QTreeWidgetItem* CDbTreeCtrl::FindItemByText(QTreeWidgetItem* folder, const std::wstring& text) const
{
    QTreeWidgetItem* item = FindChildByName(folder, text);
    // Only a table item counts as a match; a match of any other kind gives null.
    return item && KindOf(item) == KindValue(NodeKind::Table) ? item : nullptr;
}

int CDbTreeCtrl::CountChildren(const QTreeWidgetItem* item)
{
    return item ? item->childCount() : 0;
}

void CDbTreeCtrl::UpdateFolderCaption(QTreeWidgetItem* folder, const wchar_t* word)
{
    std::wstring caption;
    // The count comes from the items actually in the folder, not from the name lists.
    FormatString(caption, STR_FOLDER_COUNT_FORMAT, word, CountChildren(folder));
    folder->setText(0, platform::ToQString(caption));
}

void CDbTreeCtrl::AddObject(NodeKind folderKind, const wchar_t* word, int image, const std::wstring& name)
{
    QTreeWidgetItem* folder = FindItemByKind(Root(), folderKind);
    if (!folder)
        return;
    // The new object goes at the end of its folder, after every listed item, because
    // FindItemByKind has finished the fill.
    QTreeWidgetItem* item = AddItem(folder, name, static_cast<NodeKind>(KindValue(folderKind) + 1), image);
    UpdateFolderCaption(folder, word);
    if (folderKind == NodeKind::TablesFolder)
        AddFieldsFolder(name, item);
}

void CDbTreeCtrl::AddTable(const std::wstring& name)
{
    AddObject(NodeKind::TablesFolder, STR_TABLE_FOLDER_WORD, OBJECT_IMAGE_TABLE, name);
}

void CDbTreeCtrl::AddIndex(const std::wstring& name)
{
    AddObject(NodeKind::IndexesFolder, STR_INDEX_FOLDER_WORD, OBJECT_IMAGE_INDEX, name);
}

void CDbTreeCtrl::AddTrigger(const std::wstring& name)
{
    AddObject(NodeKind::TriggersFolder, STR_TRIGGER_FOLDER_WORD, OBJECT_IMAGE_TRIGGER, name);
}

void CDbTreeCtrl::AddView(const std::wstring& name)
{
    AddObject(NodeKind::ViewsFolder, STR_VIEW_FOLDER_WORD, OBJECT_IMAGE_VIEW, name);
}

void CDbTreeCtrl::AddField(const std::wstring& table, const std::wstring& column)
{
    // Each step accepts a null from the one before, so an unknown table, or a tree with no Tables
    // folder, adds nothing.
    QTreeWidgetItem* tableItem = FindItemByText(FindItemByKind(Root(), NodeKind::TablesFolder), table);
    QTreeWidgetItem* fields = tableItem ? FindItemByKind(tableItem, NodeKind::FieldsFolder) : nullptr;
    if (!fields)
        return;
    AddItem(fields, column, NodeKind::Field, OBJECT_IMAGE_COLUMN);
    UpdateFolderCaption(fields, STR_FIELD_FOLDER_WORD);
}

void CDbTreeCtrl::RemoveObject(NodeKind folderKind, const wchar_t* word, const std::wstring& name)
{
    QTreeWidgetItem* folder = FindItemByKind(Root(), folderKind);
    // FindChildByName returns null for a null folder, so a missing folder ends here too.
    QTreeWidgetItem* child = FindChildByName(folder, name);
    if (!child)
        return;
    // The rename box must not keep pointing into an item that is about to be deleted.
    CancelRenameWithin(child);
    delete child;
    UpdateFolderCaption(folder, word);
}

void CDbTreeCtrl::RemoveTable(const std::wstring& name)
{
    RemoveObject(NodeKind::TablesFolder, STR_TABLE_FOLDER_WORD, name);
}

void CDbTreeCtrl::RemoveIndex(const std::wstring& name)
{
    RemoveObject(NodeKind::IndexesFolder, STR_INDEX_FOLDER_WORD, name);
}

void CDbTreeCtrl::RemoveTrigger(const std::wstring& name)
{
    RemoveObject(NodeKind::TriggersFolder, STR_TRIGGER_FOLDER_WORD, name);
}

void CDbTreeCtrl::RemoveView(const std::wstring& name)
{
    RemoveObject(NodeKind::ViewsFolder, STR_VIEW_FOLDER_WORD, name);
}

void CDbTreeCtrl::FollowFolder(NodeKind folderKind, const wchar_t* word, int image,
                               const std::vector<std::wstring>& names)
{
    QTreeWidgetItem* folder = FindItemByKind(Root(), folderKind);
    if (!folder)
        return;
    // Each shown item takes up one equal name of the list, the first one left; what the
    // list has left is missing from the tree. Of the items that bear a name more often
    // than the list holds it, the first ones go, as RemoveObject takes them. Every text is
    // looked up once in a hash map, so a folder of thousands follows its list at once.
    struct Count {
        size_t listed = 0;
        size_t shown = 0;
    };
    std::unordered_map<std::wstring, Count> counts;
    for (const std::wstring& name : names)
        ++counts[name].listed;
    std::vector<std::pair<QTreeWidgetItem*, Count*>> items;
    items.reserve(static_cast<size_t>(folder->childCount()));
    for (int i = 0; i < folder->childCount(); ++i) {
        QTreeWidgetItem* child = folder->child(i);
        // Names shown in the tree but missing from the list get an entry here with listed at 0.
        Count& count = counts[platform::FromQString(child->text(0))];
        ++count.shown;
        // References to unordered_map elements stay valid when the map rehashes, so these pointers
        // outlive the lookups that follow. Worked example: the list {a, b, b} against the items a,
        // a, b, c deletes the first a and c, and adds one b.
        items.emplace_back(child, &count);
    }
    std::vector<QTreeWidgetItem*> extra;
    for (const auto& [child, count] : items) {
        if (count->shown > count->listed) {
            --count->shown;
            extra.push_back(child);
        }
    }
    // Now each count's shown is the number of its names that the items took up.
    std::vector<std::wstring> missing;
    for (const std::wstring& name : names) {
        Count& count = counts[name];
        if (count.shown > 0)
            --count.shown;
        else
            missing.push_back(name);
    }
    // When nothing changed, the folder and its caption are left untouched.
    if (extra.empty() && missing.empty())
        return;
    for (QTreeWidgetItem* child : extra) {
        CancelRenameWithin(child);
        delete child;
    }
    // The columns of the new tables in one read; each item is whole before it joins the tree.
    std::optional<ReadTransaction> read;
    QList<QTreeWidgetItem*> added;
    const NodeKind itemKind = static_cast<NodeKind>(KindValue(folderKind) + 1);
    for (const std::wstring& name : missing) {
        QTreeWidgetItem* item = NewItem(name, itemKind, image);
        if (itemKind == NodeKind::Table) {
            if (!read)
                read.emplace(g_pCurrentDb);
            AddFieldsFolder(name, item);
        }
        added.append(item);
    }
    folder->addChildren(added);
    UpdateFolderCaption(folder, word);
}

// After bringing all four folders in line with the global lists, rebuilds the Fields folder of
// each table named in changedTables.
void CDbTreeCtrl::FollowNameLists(const std::vector<std::wstring>& changedTables)
{
    FollowFolder(NodeKind::TablesFolder, STR_TABLE_FOLDER_WORD, OBJECT_IMAGE_TABLE, g_arrTableNames);
    FollowFolder(NodeKind::IndexesFolder, STR_INDEX_FOLDER_WORD, OBJECT_IMAGE_INDEX, g_arrIndexNames);
    FollowFolder(NodeKind::TriggersFolder, STR_TRIGGER_FOLDER_WORD, OBJECT_IMAGE_TRIGGER, g_arrTriggerNames);
    FollowFolder(NodeKind::ViewsFolder, STR_VIEW_FOLDER_WORD, OBJECT_IMAGE_VIEW, g_arrViewNames);
    QTreeWidgetItem* tables = FindItemByKind(Root(), NodeKind::TablesFolder);
    if (changedTables.empty() || !tables)
        return;
    // Each table is found as FindItemByText finds it, the equal name first, else one equal
    // but for ASCII letter case, from one index of the folder.
    platform::NameIndex<QTreeWidgetItem*> items;
    for (int i = 0; i < tables->childCount(); ++i)
        items.Add(platform::FromQString(tables->child(i)->text(0)), tables->child(i));
    // One read covers the columns of every changed table.
    const ReadTransaction read(g_pCurrentDb);
    for (const std::wstring& table : changedTables) {
        QTreeWidgetItem* const* found = items.Find(table);
        if (!found)
            continue;
        QTreeWidgetItem* item = *found;
        // The old Fields folder is deleted whole, after any rename inside it has been cancelled.
        if (QTreeWidgetItem* fields = FindItemByKind(item, NodeKind::FieldsFolder)) {
            CancelRenameWithin(fields);
            delete fields;
        }
        // The table item's own text is used, which can differ in letter case from the name in
        // changedTables.
        AddFieldsFolder(platform::FromQString(item->text(0)), item);
    }
}

void CDbTreeCtrl::Clear()
{
    CancelRename();
    // Waiting folders are dropped first, so no later slice fills items that are being discarded.
    m_arrPendingFolders.clear();
    // Tens of thousands of items take a while to delete: they leave the tree now.
    while (m_tree.topLevelItemCount() > 0)
        m_arrDiscarded.push_back(m_tree.takeTopLevelItem(m_tree.topLevelItemCount() - 1));
    if (!m_arrDiscarded.empty())
        m_fillTimer.start();
    // The main frame learns that nothing is selected any more.
    ReportSelection(nullptr);
}

void CDbTreeCtrl::SelectObject(NodeKind kind, const std::wstring& name)
{
    // Each object's folder is the kind just before its own.
    if (kind != NodeKind::Table && kind != NodeKind::Index && kind != NodeKind::Trigger && kind != NodeKind::View)
        return;
    // A name that is not found leaves the selection as it is.
    QTreeWidgetItem* folder = FindItemByKind(Root(), static_cast<NodeKind>(KindValue(kind) - 1));
    if (QTreeWidgetItem* item = FindChildByName(folder, name))
        m_tree.setCurrentItem(item);
}

void CDbTreeCtrl::CancelRename()
{
    // No rename is pending before the box hides: its losing the focus commits nothing.
    m_hRenameItem = nullptr;
    m_editRename.hide();
}

void CDbTreeCtrl::ReportSelection(QTreeWidgetItem* item)
{
    // The same item is not reported twice in a row; clearing m_bSelectionReported forces the next
    // report. The text is kept in a member because the message carries a pointer to it.
    if (m_bSelectionReported && item == m_pReportedItem)
        return;
    m_bSelectionReported = true;
    m_pReportedItem = item;
    m_strSentText = item ? platform::FromQString(item->text(0)) : std::wstring();
    platform::SendMessage(g_pMainFrame, UM_TREE_SELECTION, static_cast<WPARAM>(item ? KindOf(item) : -1),
                          reinterpret_cast<LPARAM>(&m_strSentText));
}

void CDbTreeCtrl::CancelRenameWithin(QTreeWidgetItem* item)
{
    // Walks up from the item under rename, so deleting any of its ancestors cancels the rename
    // too.
    for (QTreeWidgetItem* pending = m_hRenameItem; pending; pending = pending->parent())
        if (pending == item) {
            CancelRename();
            return;
        }
}

LRESULT CDbTreeCtrl::OnMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case UM_TREE_CLICK: OnTreeClick(); break;
    case UM_TREE_DBLCLK: OnTreeDblClk(); break;
    case UM_TREE_LOCK: g_bTreeClickLock = 1; break;
    case UM_TREE_UNLOCK: g_bTreeClickLock = 0; break;
    default: break;
    }
    return 0;
}

LRESULT CDbTreeCtrl::SendToMainFrame(UINT message, const std::wstring* text)
{
    return platform::SendMessage(g_pMainFrame, message, 0, reinterpret_cast<LPARAM>(text));
}

void CDbTreeCtrl::OnTreeClick()
{
    if (m_tree.topLevelItemCount() == 0)
        return;
    // The click that commits a rename is still a click: its selection notice follows.
    if (m_hRenameItem) {
        CommitRename();
        // The commit may have changed the tree, so the current item is reported again even if it
        // is unchanged.
        m_bSelectionReported = false;
    }
    QTreeWidgetItem* item = SelectedItem();
    // An item with no text produces no selection report.
    if (!item || item->text(0).isEmpty())
        return;
    ReportSelection(item);
}

LRESULT CDbTreeCtrl::OpenDataWindow(int kind, UINT message, const std::wstring* name)
{
    // When the callback is set and returns true, the main frame is not asked to open a window.
    if (m_activateDocument && m_activateDocument(kind, *name))
        return 0;
    return SendToMainFrame(message, name);
}

void CDbTreeCtrl::OnTreeDblClk()
{
    // As View Data, without its boxes.
    DoObjectCommand(kOpenMessages, nullptr, false);
}

void CDbTreeCtrl::ShowCommandBox(const wchar_t* text)
{
    platform::MessageBox(this, text, STR_PRODUCT_NAME, platform::MB_OK);
}

LRESULT CDbTreeCtrl::DoAdd()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return 0;
    switch (static_cast<NodeKind>(KindOf(item))) {
    case NodeKind::TablesFolder: return SendToMainFrame(UM_NEW_TABLE, nullptr);
    case NodeKind::IndexesFolder: return SendToMainFrame(UM_NEW_INDEX, nullptr);
    case NodeKind::TriggersFolder: return SendToMainFrame(UM_NEW_TRIGGER, nullptr);
    case NodeKind::ViewsFolder: return SendToMainFrame(UM_NEW_VIEW, nullptr);
    case NodeKind::FieldsFolder:
        // The parent of a Fields folder is its table, and the table's name goes with the
        // new-column request.
        if (!item->parent())
            return 0;
        m_strSentText = platform::FromQString(item->parent()->text(0));
        return SendToMainFrame(UM_NEW_COLUMN, &m_strSentText);
    // The root, the columns and unknown kinds show the invalid-command box.
    default: ShowCommandBox(STR_INVALID_OBJECT_COMMAND); return 0;
    }
}

LRESULT CDbTreeCtrl::DoObjectCommand(const ObjectMessages& messages, const wchar_t* emptyNameBox, bool otherKindBox)
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return 0;
    // The name is kept in a member because the messages below carry pointers to it.
    m_strSentText = platform::FromQString(item->text(0));
    if (emptyNameBox && m_strSentText.empty()) {
        ShowCommandBox(emptyNameBox);
        return 0;
    }
    switch (static_cast<NodeKind>(KindOf(item))) {
    case NodeKind::Table:
        m_strTableName = m_strSentText;
        // Only the open-data messages go through OpenDataWindow; drop and script messages go
        // straight to the main frame.
        if (messages.table == UM_OPEN_TABLE_DATA)
            return OpenDataWindow(OpenTableData, UM_OPEN_TABLE_DATA, &m_strTableName);
        return SendToMainFrame(messages.table, &m_strTableName);
    case NodeKind::Index: return SendToMainFrame(messages.index, &m_strSentText);
    case NodeKind::Trigger: return SendToMainFrame(messages.trigger, &m_strSentText);
    case NodeKind::View:
        if (messages.view == UM_OPEN_VIEW_DATA)
            return OpenDataWindow(OpenViewData, UM_OPEN_VIEW_DATA, &m_strSentText);
        return SendToMainFrame(messages.view, &m_strSentText);
    default:
        if (otherKindBox)
            ShowCommandBox(STR_INVALID_OBJECT_COMMAND);
        return 0;
    }
}

LRESULT CDbTreeCtrl::DoDelete()
{
    return DoObjectCommand({UM_DROP_TABLE, UM_DROP_INDEX, UM_DROP_TRIGGER, UM_DROP_VIEW}, nullptr, true);
}

LRESULT CDbTreeCtrl::DoView()
{
    return DoObjectCommand({UM_SHOW_TABLE_SCRIPT, UM_SHOW_INDEX_SCRIPT, UM_SHOW_TRIGGER_SCRIPT, UM_SHOW_VIEW_SCRIPT},
                           STR_EMPTY_NAME_VIEW, true);
}

LRESULT CDbTreeCtrl::DoEdit()
{
    return DoObjectCommand(kOpenMessages, STR_EMPTY_NAME_EDIT, true);
}

void CDbTreeCtrl::OnContextMenu(QPoint point)
{
    if (point == QPoint(-1, -1))
        point = QCursor::pos();
    QTreeWidgetItem* item = m_tree.itemAt(m_tree.viewport()->mapFromGlobal(point));
    if (!item)
        return;
    // Selecting through the menu tells the main frame nothing.
    m_tree.setCurrentItem(item);
    QMenu menu(this);
    struct Entry {
        const wchar_t* text;
        int id;
        void (CDbTreeCtrl::*handler)();
    };
    // Each action carries its id as data; the chosen action is matched back to its handler by that
    // id.
    static const Entry entries[] = {
        {STR_MENU_ADD, ID_ADD, &CDbTreeCtrl::OnAdd},
        {STR_MENU_DELETE, ID_DELETE, &CDbTreeCtrl::OnDelete},
        {STR_MENU_VIEW_SCHEMA, ID_VIEW_SCHEMA, &CDbTreeCtrl::OnViewSchema},
        {STR_MENU_VIEW_DATA, ID_VIEW_DATA, &CDbTreeCtrl::OnViewData},
        {STR_MENU_RENAME, ID_RENAME, &CDbTreeCtrl::OnRename},
    };
    for (const Entry& entry : entries)
        menu.addAction(platform::ToQString(entry.text))->setData(entry.id);
    EnableMenuItems(menu, item);
    QAction* chosen = platform::RunPopupMenu(menu, point);
    // If no choice was made, or the chosen entry is disabled, nothing runs.
    if (!chosen || !chosen->isEnabled())
        return;
    for (const Entry& entry : entries)
        if (chosen->data().toInt() == entry.id)
            (this->*entry.handler)();
}

void CDbTreeCtrl::EnableMenuItems(QMenu& menu, QTreeWidgetItem* item)
{
    const ObjectCommands commands = AvailableObjectCommands(KindOf(item));
    for (QAction* action : menu.actions()) {
        switch (action->data().toInt()) {
        case ID_ADD: action->setEnabled(commands.bAdd); break;
        case ID_DELETE: action->setEnabled(commands.bDelete); break;
        case ID_VIEW_SCHEMA: action->setEnabled(commands.bViewSchema); break;
        case ID_VIEW_DATA: action->setEnabled(commands.bViewData); break;
        case ID_RENAME: action->setEnabled(commands.bRename); break;
        default: break;
        }
    }
}

void CDbTreeCtrl::OnAdd()
{
    DoAdd();
}

void CDbTreeCtrl::OnDelete()
{
    // Both the menu and the Delete key go through this confirmation.
    if (ConfirmObjectDelete(this))
        DoDelete();
}

void CDbTreeCtrl::OnRename()
{
    StartRename();
}

void CDbTreeCtrl::OnViewData()
{
    // View Data opens the object as a double-click does, but it shows a box for an empty name or a
    // kind that cannot open.
    DoEdit();
}

void CDbTreeCtrl::OnViewSchema()
{
    DoView();
}

void CDbTreeCtrl::StartRename()
{
    QTreeWidgetItem* item = SelectedItem();
    if (!item)
        return;
    // Callers allow this only for tables, since only tables have bRename.
    m_hRenameItem = item;
    m_strRenameOld = platform::FromQString(item->text(0));
    m_editRename.setFont(m_tree.font());
    m_editRename.setText(item->text(0));
    // The whole name is selected: typing replaces it.
    m_editRename.selectAll();
    PlaceRenameEdit();
    m_editRename.show();
    m_editRename.raise();
    m_editRename.setFocus();
}

void CDbTreeCtrl::PlaceRenameEdit()
{
    // The box is one pixel taller than the text rect at the top and at the bottom.
    if (m_hRenameItem)
        m_editRename.setGeometry(m_tree.ItemTextRect(m_hRenameItem).adjusted(0, -1, 0, 1));
}

void CDbTreeCtrl::CommitRename()
{
    if (!m_hRenameItem)
        return;
    QTreeWidgetItem* item = m_hRenameItem;
    // Clearing the item first turns the editingFinished that hiding or losing focus sends into a
    // no-op, so the rename is not committed twice.
    m_hRenameItem = nullptr;
    const std::wstring newName = platform::FromQString(m_editRename.text());
    // The keyboard goes on in the tree.
    if (m_editRename.hasFocus())
        m_tree.setFocus();
    m_editRename.hide();
    // A blank name is no name: the table keeps its own.
    if (m_editRename.text().trimmed().isEmpty() || newName == m_strRenameOld)
        return;
    // The item bears the new name while the main frame renames the table, so that the
    // tree it brings up to date already shows it; a refused rename gives it back its own.
    const QPersistentModelIndex index(m_tree.indexFromItem(item));
    item->setText(0, platform::ToQString(newName));
    std::vector<std::wstring> names{m_strRenameOld, newName};
    // The main frame receives both names, old then new; a nonzero reply means the table was
    // renamed.
    const bool renamed = platform::SendMessage(g_pMainFrame, UM_RENAME_TABLE, 0, reinterpret_cast<LPARAM>(&names)) != 0;
    if (!renamed && index.isValid())
        m_tree.itemFromIndex(index)->setText(0, platform::ToQString(m_strRenameOld));
}
