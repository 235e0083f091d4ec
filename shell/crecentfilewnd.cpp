#include "shell/crecentfilewnd.h"

#include "data/formatstring.h"
#include "document/grid/clistctrlcombo.h"
#include "platform/messagebox.h"
#include "platform/recentfiles.h"
#include "platform/utf16.h"

#include <QFile>

#include <algorithm>
#include <utility>

namespace {
constexpr GridColumnSpec kColumns[] = {{STR_RECENT_FILE_COLUMN, GRID_TEXT_ONLY, 250}};
} // namespace

CRecentFileWnd::CRecentFileWnd(const NextRecentFile& nextRecentFile, OpenFile openFile, QWidget* parent)
    : QWidget(parent)
    , m_openFile(std::move(openFile))
{
    setObjectName(QStringLiteral("recentFiles%1").arg(WINDOW_ID));
    m_wndList.SetMode(CListFrame::MODE_LIST);
    m_wndList.Create(this);
    m_wndList.setObjectName(QStringLiteral("recentFileList%1").arg(LIST_ID));
    FillList(nextRecentFile);
}

CRecentFileWnd::~CRecentFileWnd() = default;

void CRecentFileWnd::FillList(const NextRecentFile& nextRecentFile)
{
    m_wndList.AddColumns(kColumns);
    m_wndList.InitGrid();
    CListCtrlCombo* grid = m_wndList.GetGrid();
    std::wstring path;
    while (nextRecentFile(path)) {
        const int row = grid->InsertItem(grid->GetItemCount(), path);
        grid->EndEdit(row);
        grid->BeginEdit(row, 0, true);
        m_arrShownPaths.push_back(path);
    }
    // Filled, the list starts on its first row, the file opened last: Enter opens it and
    // the arrows move from there.
    grid->CloseCell();
    grid->SetCursorCell(0, 0);
    m_bFilling = 0;
}

void CRecentFileWnd::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The list's border lies just outside the visible area.
    m_wndList.setGeometry(-2, -4, width() + 4, height() + 8);
}

LRESULT CRecentFileWnd::OnMessage(UINT message, WPARAM, LPARAM lParam)
{
    switch (message) {
    case UM_LIST_ROW_OPEN:
        OnRowActivate(0, static_cast<int>(lParam));
        return 1;
    case UM_LIST_ROW_DELETED:
        OnRowDeleted();
        return 0;
    default:
        return 0;
    }
}

void CRecentFileWnd::OnRowDeleted()
{
    std::vector<std::wstring> rows;
    for (int row = 0; row < m_wndList.GetGrid()->GetItemCount(); ++row)
        rows.push_back(m_wndList.GetItemText(row, 0));
    std::erase_if(m_arrShownPaths, [&rows](const std::wstring& path) {
        if (std::find(rows.begin(), rows.end(), path) != rows.end())
            return false;
        // By its path, wherever later opens have moved its entry since the tab was filled.
        platform::RecentFiles().Remove(path);
        return true;
    });
}

void CRecentFileWnd::OnRowActivate(int column, int row)
{
    if (m_bFilling)
        return;
    const std::wstring path = m_wndList.GetItemText(row, column);
    if (path.empty())
        return;
    QFile file(platform::ToQString(path));
    if (file.open(QIODevice::ReadOnly)) {
        file.close();
        // The opened row stays the highlighted one: Enter on it opens it again.
        m_wndList.GetGrid()->SelectRow(row);
        m_openFile(path);
        if (m_fileOpened)
            m_fileOpened();
        return;
    }
    std::wstring text;
    platform::MessageBox(this, FormatString(text, STR_FILE_NOT_EXIST, path), STR_FILE_NOT_EXIST_CAPTION,
                         platform::MB_OK | platform::MB_ICONINFORMATION);
    m_wndList.DeleteRow(row);
    m_wndList.GetGrid()->BeginEdit(-1, -1, false);
}
