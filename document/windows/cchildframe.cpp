#include "document/windows/cchildframe.h"

#include "document/windows/cdocument.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/cview.h"
#include "platform/widgets/plaintext.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTabBar>

CChildFrame::CChildFrame(QWidget* parent)
    : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // Ctrl+W is the main window's Close, which reaches the active data window wherever
    // the focus is; the frame's own menu keeps its other keys.
    if (QMenu* menu = systemMenu())
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(QKeySequence(Qt::CTRL | Qt::Key_W)) > 0)
                action->setShortcuts(keys);
        }
    connect(this, &QWidget::windowTitleChanged, this, &CChildFrame::ShowTitleOnTab);
}

void CChildFrame::showEvent(QShowEvent* event)
{
    QMdiSubWindow::showEvent(event);
    ShowTitleOnTab();
}

CChildFrame::Tab CChildFrame::GetTab() const
{
    QMdiArea* area = mdiArea();
    QTabBar* tabs = area ? area->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    const qsizetype index = tabs ? area->subWindowList().indexOf(this) : -1;
    if (index < 0 || index >= tabs->count())
        return {};
    return {tabs, static_cast<int>(index)};
}

void CChildFrame::ShowTitleOnTab()
{
    // The area writes the title on the tab as a button's text, where "&" marks a
    // shortcut letter; this comes after it and writes the title as it stands.
    if (const Tab tab = GetTab(); tab.m_pTabBar)
        tab.m_pTabBar->setTabText(tab.m_nIndex, platform::PlainMenuText(windowTitle()));
}

CView* CChildFrame::GetActiveView() const { return qobject_cast<CView*>(widget()); }

void CChildFrame::ActivateFrame()
{
    show();
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
    } else if (CView* view = GetActiveView()) {
        // A frame of its own: the template learns of the activation directly.
        if (CDocument* document = view->GetDocument())
            if (CDocTemplate* docTemplate = document->GetDocTemplate())
                docTemplate->OnFrameActivated(this);
    }
    // The keyboard goes with the window brought forward, also when it was in front
    // already (the area then changes nothing); the view hands it on to what it shows.
    const QWidget* focus = QApplication::focusWidget();
    CView* view = GetActiveView();
    if (view && !(focus && isAncestorOf(focus)))
        view->setFocus();
}
