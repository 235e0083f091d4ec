/*
 * Opens database files and finds, activates, reloads and reopens data windows, all through the
 * data-window template's document list, where each document is a CTabulonDoc whose kind and object
 * name identify what it shows. Lookups go from a document to its first data view and then to that
 * view's child frame. TableWindowPlace records where each window of a table stood and closes the
 * document in its constructor; Reopen then opens a new document and extra windows and puts back
 * the tab order, grid positions and active window. NextRecentFile walks the recent-file list
 * through file-level state shared by all callers.
 */
#include "document/windows/datawindows.h"

#include "data/constants.h"
#include "document/grid/clistctrlcombo.h"
#include "document/session/cmainframebase.h"
#include "document/session/openrequest.h"
#include "document/windows/cchildframe.h"
#include "document/windows/cdoctemplate.h"
#include "document/windows/ctabulondoc.h"
#include "document/windows/ctabulonview.h"
#include "document/session/currentdatabase.h"
#include "platform/messagetarget.h"
#include "platform/recentfiles.h"
#include "platform/utf16.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>

namespace {

// The recent-file iterator's state, shared by every caller.
bool g_bRecentRestart = true;
// The count is the list's capacity, taken at the first call of a pass; the position is the next
// slot to read.
int g_nRecentCount = 0;
int g_nRecentPosition = 0;

} // namespace

bool OpenDatabaseFile(const std::wstring& path)
{
    // An empty path opens nothing and leaves every window as it is.
    if (path.empty())
        return false;
    // A relative name (the command line, a drop) would change meaning with the folder.
    const std::wstring absolute =
        platform::FromQString(QDir::cleanPath(QFileInfo(platform::ToQString(path)).absoluteFilePath()));
    // The database open now closes: a transaction left open is committed or rolled back
    // as the user says, or the database stays as it is.
    if (!EndOpenTransaction() || !ProbeDatabaseFile(absolute))
        return false;
    CDocTemplate& docTemplate = DataWindowTemplate();
    // Every document closes before the open, so no window stays on the old database; the workspace
    // message follows, and then the template opens the file.
    docTemplate.CloseAllDocuments();
    platform::SendMessage(g_pMainFrame, UM_CLEAR_WORKSPACE, 0, 0);
    docTemplate.OpenDocumentFile(absolute);
    // True only when both globals now hold the absolute path.
    return g_strOpenDbPath == absolute && g_strCurrentDbPath == absolute;
}

CTabulonDoc* FindDataDocument(int kind, const std::wstring& object)
{
    for (CDocument* document : DataWindowTemplate().GetDocuments()) {
        // The static_cast relies on every document of this template being a CTabulonDoc.
        auto* data = static_cast<CTabulonDoc*>(document);
        // Kind and object must both match, and the first match in the template's order wins.
        if (data->m_nKind == kind && data->m_strObject == object)
            return data;
    }
    return nullptr;
}

CTabulonView* FindDataView(CTabulonDoc* document)
{
    if (!document)
        return nullptr;
    for (CView* view : document->GetViews())
        if (auto* dataView = qobject_cast<CTabulonView*>(view))
            return dataView;
    return nullptr;
}

bool ActivateDataWindow(int kind, const std::wstring& object)
{
    CTabulonView* view = FindDataView(FindDataDocument(kind, object));
    // No document, no data view, or a view outside a frame all give false.
    CChildFrame* frame = view ? view->GetParentFrame() : nullptr;
    if (!frame)
        return false;
    frame->ActivateFrame();
    return true;
}

CTabulonView* ActiveDataView()
{
    return qobject_cast<CTabulonView*>(DataWindowTemplate().GetActiveView());
}

bool CanOpenNewDataWindow()
{
    const CTabulonView* view = ActiveDataView();
    return view && view->CanOpenNewWindow();
}

CTabulonView* OpenNewDataWindow()
{
    if (!CanOpenNewDataWindow())
        return nullptr;
    // CanOpenNewDataWindow has already shown that an active view exists, and the new window goes
    // on its document.
    return qobject_cast<CTabulonView*>(DataWindowTemplate().OpenNewWindow(ActiveDataView()->GetDocument()));
}

void StoreOpenCells()
{
    for (CDocument* document : DataWindowTemplate().GetDocuments())
        static_cast<CTabulonDoc*>(document)->m_rows.CloseOpenCells();
}

void ReloadDataWindows()
{
    for (CDocument* document : DataWindowTemplate().GetDocuments()) {
        auto* data = static_cast<CTabulonDoc*>(document);
        // Query windows are skipped, so they keep the rows their query read.
        if (data->m_nKind == OpenTableData || data->m_nKind == OpenViewData)
            data->m_rows.Reload();
    }
}

TableWindowPlace::TableWindowPlace(CTabulonDoc* document)
{
    // The last frame's area is kept for the tab moves in Reopen and for the fallback active
    // window.
    QMdiArea* area = nullptr;
    for (CView* each : document->GetViews()) {
        auto* view = qobject_cast<CTabulonView*>(each);
        if (!view)
            continue;
        Place place;
        CChildFrame* frame = view->GetParentFrame();
        if (QMdiArea* frameArea = frame ? frame->mdiArea() : nullptr) {
            area = frameArea;
            // The position in the area's window list, which Reopen uses as the tab position.
            place.m_nWindowIndex = static_cast<int>(area->subWindowList().indexOf(frame));
            if (area->activeSubWindow() == frame)
                m_nActivePlace = static_cast<int>(m_arrPlaces.size());
        }
        // A view without a grid keeps the defaults: top row 0 and no cursor.
        if (CListCtrlCombo* grid = view->m_wndGrid.GetGrid()) {
            place.m_nTopRow = grid->GetTopIndex();
            place.m_nCursorRow = grid->GetCursorRow();
            place.m_nCursorColumn = grid->GetCursorColumn();
        }
        m_arrPlaces.push_back(place);
    }
    // When none of the table's windows was active, the window active elsewhere is kept to be
    // reactivated; the QPointer becomes null if that window closes meanwhile.
    if (area && m_nActivePlace < 0)
        m_pActiveFrame = area->activeSubWindow();
    // The close comes after the recording because it deletes the views and frames read above.
    document->OnCloseDocument();
}

CTabulonDoc* TableWindowPlace::Reopen(const std::wstring& table) const
{
    // The keyboard stays where it was (the tree that renamed the table).
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // Runs on every return path, so the focus comes back even when the table fails to open; a
    // focus widget deleted meanwhile is skipped through the QPointer.
    struct RestoreFocus {
        const QPointer<QWidget>& widget;
        ~RestoreFocus()
        {
            if (widget)
                widget->setFocus();
        }
    } restoreFocus{focus};
    // The open request tells OpenNewDocument what to open, and it resets the request afterwards.
    g_openRequest.m_strText = table;
    g_openRequest.m_nMode = OpenTableData;
    CDocTemplate& docTemplate = DataWindowTemplate();
    auto* document = static_cast<CTabulonDoc*>(docTemplate.OpenNewDocument());
    std::vector<CTabulonView*> views = {FindDataView(document)};
    // A failed open gives null, FindDataView of null is null, and so null is returned without any
    // places restored.
    if (!views.front())
        return document;
    // One more window for each remaining place. A window that fails to open is skipped, so there
    // may be fewer views than places.
    for (size_t i = 1; i < m_arrPlaces.size(); ++i)
        if (auto* view = qobject_cast<CTabulonView*>(docTemplate.OpenNewWindow(document)))
            views.push_back(view);
    QMdiArea* area = views.front()->GetParentFrame() ? views.front()->GetParentFrame()->mdiArea() : nullptr;
    // In a tabbed area each window goes back to its tab, the lowest first, so that the
    // ones put back keep their places.
    std::vector<size_t> byIndex(views.size());
    for (size_t i = 0; i < byIndex.size(); ++i)
        byIndex[i] = i;
    // Places with indexes 4, 1 and 2 are moved in the order 1, 2, 4, so moving the low ones first
    // keeps later moves from shifting those already placed.
    std::sort(byIndex.begin(), byIndex.end(),
              [this](size_t a, size_t b) { return m_arrPlaces[a].m_nWindowIndex < m_arrPlaces[b].m_nWindowIndex; });
    for (size_t i : byIndex) {
        const int index = m_arrPlaces[i].m_nWindowIndex;
        const CChildFrame::Tab tab = views[i]->GetParentFrame()->GetTab();
        // Moves only in a tabbed area and only to an existing tab; an index of -1 from a frame
        // outside an area leaves its tab alone.
        if (tab.m_pTabBar && index >= 0 && index < tab.m_pTabBar->count())
            tab.m_pTabBar->moveTab(tab.m_nIndex, index);
    }
    for (size_t i = 0; i < views.size(); ++i) {
        const Place& place = m_arrPlaces[i];
        CListCtrlCombo* grid = views[i]->m_wndGrid.GetGrid();
        // A cursor row beyond the rows the new grid holds is left unselected, and a column of -1
        // becomes 0.
        if (place.m_nCursorRow >= 0 && place.m_nCursorRow < grid->GetItemCount()) {
            grid->SelectRow(place.m_nCursorRow);
            grid->SetCursorCell(place.m_nCursorRow, std::max(0, place.m_nCursorColumn));
        }
        grid->verticalScrollBar()->setValue(place.m_nTopRow);
    }
    // Prefers the reopened window that was active; otherwise the window active before, if it still
    // exists.
    QMdiSubWindow* active = m_nActivePlace >= 0 && static_cast<size_t>(m_nActivePlace) < views.size()
                                ? views[static_cast<size_t>(m_nActivePlace)]->GetParentFrame()
                                : m_pActiveFrame.data();
    if (area && active)
        area->setActiveSubWindow(active);
    return document;
}

bool NextRecentFile(std::wstring& out)
{
    const platform::RecentFileList& list = platform::RecentFiles();
    // The capacity is read once per pass, so a pass reads at most that many slots.
    if (g_bRecentRestart) {
        g_bRecentRestart = false;
        g_nRecentCount = list.Capacity();
    }
    // Every false re-arms the iterator: the next call starts from the first entry.
    const auto rearm = [] {
        g_bRecentRestart = true;
        g_nRecentCount = 0;
        g_nRecentPosition = 0;
        return false;
    };
    if (g_nRecentPosition >= g_nRecentCount)
        return rearm();
    out = list.Slot(g_nRecentPosition++);
    // An empty slot ends the pass just as the end of the list does. For example, capacity 4 with
    // two files gives the two paths and then false.
    return out.empty() ? rearm() : true;
}
