/*
 * Shows a GridItemModel's lines as a grid in a scroll area: it paints every cell itself, keeps the
 * row selection, the keyboard's cursor cell and the anchor of Shift selections, and puts a
 * movable, resizable header above its viewport. Editing goes to the GridController made in the
 * constructor, which is also the grid's event filter; the open-cell methods only pass their calls
 * on to it. The model's signals drive the view: inserted, removed and reordered lines shift the
 * cursor, the anchor and the selection, and a reload notes the current place in m_reload and puts
 * it back as rows come. Columns are declared with AddColumn and built by CreateColumns, which
 * makes the header the first time and gives back the widths noted when the model's columns went
 * away.
 */
#include "document/grid/clistctrlcombo.h"

#include "data/settings.h"
#include "document/grid/cbuttonplus.h"
#include "document/grid/ccomboboxplus.h"
#include "document/grid/cinlineedit.h"
#include "document/grid/clistframe.h"
#include "document/grid/cplheaderctrl.h"
#include "document/grid/gridcellpainter.h"
#include "document/grid/gridcontroller.h"
#include "document/grid/gridgeometry.h"
#include "document/grid/gridscrollbar.h"
#include "document/grid/griditemmodel.h"
#include "document/grid/listrows.h"
#include "platform/messagebox.h"
#include "platform/utf16.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

#include <algorithm>

namespace {

// The question and caption of the confirmation box that DeleteSelectedRows shows before anything
// is deleted.
constexpr wchar_t TXT_DELETE_QUESTION[] = L"Click Yes button to proceed.\nClick No button to cancel.";
constexpr wchar_t TXT_DELETE_CAPTION[] = L"Delete Confirmation";
constexpr int REDRAW_AFTER_DELETE = 201; // lines redrawn from the first deleted row on

} // namespace

// Without a model of its own the grid makes a ListRows, parented to the grid and kept in
// m_pListRows as well; InsertItem, SetItemText and DeleteItem change rows only in that case.
CListCtrlCombo::CListCtrlCombo(CListFrame* ownerFrame, GridItemModel* rows, const GridPolicies& policies)
    : QAbstractScrollArea(ownerFrame)
    , m_pOwnerFrame(ownerFrame)
    , m_policies(policies)
{
    if (rows)
        m_pModel = rows;
    else
        m_pModel = m_pListRows = MakeListRows();
    // The controller and the painter take the grid by reference; the controller becomes the grid's
    // event filter at the end, once the model's signals are connected.
    m_pController = new GridController(*this);
    m_pPainter = new GridCellPainter(*this);
    setObjectName(QStringLiteral("control%1").arg(GRID_ID));
    // The font settings in force now; UpdateFonts rebuilds the fonts only once the global settings
    // differ from these.
    m_strFontFaceApplied = g_strFontFace;
    m_strFontSizeApplied = g_strFontSize;
    setFocusPolicy(Qt::StrongFocus);
    // The grid paints its whole viewport itself (see paintEvent): no background fill first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    // The vertical scroll bar counts lines, not pixels: its value is the top line (see
    // GetTopIndex).
    setVerticalScrollBar(new GridScrollBar(this));
    // Rows are fetched when the thumb is released, never while it is dragged.
    verticalScrollBar()->setTracking(false);
    // The user's own scroll ends the wait for a top row still to come.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] { m_reload.DropTop(); });
    // Needs m_pModel, which the lines above set in both cases.
    ListenToRows();
    // The controller sees the events sent to the grid widget before its own handlers, so keys
    // reach OnGridKey only when the filter lets them through.
    installEventFilter(m_pController);
}

CListCtrlCombo::~CListCtrlCombo() = default;

ListRows* CListCtrlCombo::MakeListRows()
{
    // The row deleted goes to the owner window in lParam (wParam 0); a reorder remaps the
    // selection and cursor through OnLinesReordered.
    auto* rows = new ListRows(this);
    connect(rows, &ListRows::LineDeleted, this, [this](int row) {
        platform::SendMessage(m_pOwnerFrame->GetOwnerWindow(), UM_LIST_ROW_DELETED, 0, row);
    });
    connect(rows, &ListRows::LinesReordered, this, &CListCtrlCombo::OnLinesReordered);
    return rows;
}

void CListCtrlCombo::ListenToRows()
{
    // Inserted and removed lines shift the cursor, anchor and selection; a change of texts redraws
    // only the rows from the first index to the last; a layout change repaints the whole viewport.
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { OnLinesInserted(first, last); });
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { OnLinesRemoved(first, last); });
    connect(m_pModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) { RedrawRows(from.row(), to.row()); });
    connect(m_pModel, &QAbstractItemModel::layoutChanged, this, [this] { viewport()->update(); });
    // Another view over the same rows is about to delete or sort them: what this grid's
    // open cell holds goes to its row first.
    connect(m_pModel, &GridItemModel::RowsAboutToChange, this, [this] {
        CloseCell();
        m_reload.Drop();
    });
    connect(m_pModel, &GridItemModel::Sorted, this, &CListCtrlCombo::OnSorted);
    connect(m_pModel, &GridItemModel::RowsAboutToReload, this, &CListCtrlCombo::OnRowsAboutToReload);
    connect(m_pModel, &GridItemModel::RowsReloaded, this, &CListCtrlCombo::OnRowsReloaded);
    // The widths and the sort mark are noted by title before the columns go, so that CreateColumns
    // can give them back to columns of the same titles.
    connect(m_pModel, &QAbstractItemModel::columnsAboutToBeRemoved, this, &CListCtrlCombo::NoteColumns);
}

// ---- Columns

void CListCtrlCombo::AddColumn(const std::wstring& title, int editorKind, int width, int align, int valueType)
{
    // m_arrValueTypes runs parallel to m_arrColumns: the column's index is GetColumnCount() before
    // the push, which is the index handed to AddEditor. Any alignment other than GRID_ALIGN_LEFT
    // gives right-aligned text, and the width is stored as a short.
    m_arrValueTypes.push_back(valueType);
    GridColumn column;
    column.m_strTitle = title;
    column.m_nEditorKind = static_cast<GridEditorKind>(editorKind);
    column.m_nTextFormat = align == GRID_ALIGN_LEFT ? Qt::AlignLeft : Qt::AlignRight;
    column.m_nWidth = static_cast<short>(width);
    m_pController->AddEditor(column, GetColumnCount());
    m_arrColumns.push_back(std::move(column));
}

bool CListCtrlCombo::AddComboItem(int column, const std::wstring& text)
{
    // False for a column out of range or one whose editor is not a combo box.
    if (column < 0 || column >= GetColumnCount() || !m_arrColumns[column].m_pCombo)
        return false;
    m_arrColumns[column].m_pCombo->addItem(platform::ToQString(text));
    return true;
}

bool CListCtrlCombo::AddComboItems(int column, const std::vector<std::wstring>& texts)
{
    // Stops at the first text refused; the items added before it stay in the combo box.
    for (const std::wstring& text : texts)
        if (!AddComboItem(column, text))
            return false;
    return true;
}

void CListCtrlCombo::CreateColumns()
{
    // The header, and with it the hidden editor, is made only once; later calls reuse it.
    if (!m_bColumnsCreated)
        CreateHeader();
    std::vector<std::wstring> titles;
    for (const GridColumn& column : m_arrColumns)
        titles.push_back(column.m_strTitle);
    m_pModel->CreateColumns(titles);
    for (int i = 0; i < GetColumnCount(); ++i) {
        const GridColumn& column = m_arrColumns[static_cast<size_t>(i)];
        // A noted width wins over the declared one when the titles match: a column "Name" declared
        // 80 but noted at 120 comes back at 120. With duplicate titles each column takes the first
        // noted width of its title.
        const auto noted = std::find_if(m_arrNotedWidths.begin(), m_arrNotedWidths.end(),
                                        [&column](const auto& width) { return width.first == column.m_strTitle; });
        setColumnWidth(i, noted != m_arrNotedWidths.end() ? noted->second : column.m_nWidth);
    }
    // Noted widths exist only after NoteColumns, so this runs only when columns were made anew;
    // the sort column is found by title, or else falls to column 0 with no mark.
    if (!m_arrNotedWidths.empty()) {
        // Columns made anew: the sort mark stays with its column's title.
        const auto sorted = std::find(titles.begin(), titles.end(), m_strNotedSortTitle);
        m_nSortColumn = sorted != titles.end() ? static_cast<int>(sorted - titles.begin()) : 0;
        m_pHeader->SetSortMark(m_nSortColumn, sorted != titles.end() ? m_nNotedSortState : SORT_MARK_NONE);
        // Cleared, so that a later CreateColumns with no NoteColumns before it uses the declared
        // widths.
        m_arrNotedWidths.clear();
    }
    m_pHeader->show();
    // The header was just shown, so its height now goes into the viewport's top margin.
    UpdateGeometries();
    // The hidden editor is numbered after the column editors: with 3 columns its name ends in
    // FIRST_EDITOR_ID + 4.
    GetHiddenEditor()->setObjectName(QStringLiteral("control%1").arg(FIRST_EDITOR_ID + 1 + GetColumnCount()));
}

void CListCtrlCombo::CreateHeader()
{
    m_bColumnsCreated = true;
    m_pHeader = new CPLHeaderCtrl(m_pOwnerFrame, this);
    m_pHeader->setModel(m_pModel);
    m_pHeader->setFont(m_pOwnerFrame->GetHeaderFont());
    // Movable sections make a column's visual position differ from its logical index, so painting
    // and hit tests go through the header's mapping.
    m_pHeader->setSectionsMovable(true);
    m_pHeader->setSectionsClickable(true);
    m_pHeader->setHighlightSections(false);
    m_pHeader->setSectionResizeMode(QHeaderView::Interactive);
    m_pHeader->setStretchLastSection(false);
    m_pHeader->setDefaultAlignment(Qt::AlignCenter);
    // m_bDividerTracking set here makes OnHeaderClicked ignore the click that ends a divider drag;
    // eventFilter clears it after the release.
    connect(m_pHeader, &CPLHeaderCtrl::ItemClicked, this, &CListCtrlCombo::OnHeaderClicked);
    connect(m_pHeader, &QHeaderView::sectionResized, this, [this](int, int, int) {
        // Only a press on the header drags a divider: a button held elsewhere (the
        // double-click that opened the window) while the columns get their widths is none.
        if (m_bHeaderPressed && (QApplication::mouseButtons() & Qt::LeftButton))
            m_bDividerTracking = 1;
        UpdateGeometries();
        viewport()->update();
    });
    connect(m_pHeader, &QHeaderView::sectionCountChanged, this, [this] { UpdateGeometries(); });
    // A new header font changes its height; the layout follows after the paint that
    // applied it.
    connect(m_pHeader, &QHeaderView::geometriesChanged, this, [this] { UpdateGeometries(); }, Qt::QueuedConnection);
    // Press and release on the header feed m_bHeaderPressed and the end of a divider drag in
    // eventFilter.
    m_pHeader->viewport()->installEventFilter(this);
    // A column moved under an open cell would leave its editor over another column.
    connect(m_pHeader, &QHeaderView::sectionMoved, this, [this] {
        CloseCell();
        viewport()->update();
    });
    // A double-click on a divider fits the column to the wider of its visible cells' text
    // (SizeHintForColumn) and its title.
    connect(m_pHeader, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { setColumnWidth(column, std::max(SizeHintForColumn(column), m_pHeader->sectionSizeHint(column))); });
    // The hidden editor is made along with the header, before any column's width is set.
    m_pController->CreateHiddenEditor();
}

void CListCtrlCombo::NoteColumns()
{
    // Without a header no widths exist yet, and whatever was noted before stays.
    if (!m_pHeader)
        return;
    m_arrNotedWidths.clear();
    for (int i = 0; i < GetColumnCount(); ++i)
        m_arrNotedWidths.emplace_back(m_arrColumns[static_cast<size_t>(i)].m_strTitle, columnWidth(i));
    // A sort column out of range notes an empty title; the sort state is noted from the header as
    // it stands.
    const int sorted = m_pHeader->GetSortColumn();
    m_strNotedSortTitle = sorted >= 0 && sorted < GetColumnCount() ? m_arrColumns[static_cast<size_t>(sorted)].m_strTitle
                                                                  : std::wstring();
    m_nNotedSortState = m_pHeader->GetSortState();
}

void CListCtrlCombo::RemoveColumns()
{
    // The open cell is stored and closed before its editor goes away with its column. The header
    // and its sections stay; the titles and widths were noted through the model's
    // columnsAboutToBeRemoved signal.
    CloseCell();
    for (GridColumn& column : m_arrColumns)
        GridController::RemoveEditor(column);
    m_arrColumns.clear();
    m_arrValueTypes.clear();
}

int CListCtrlCombo::GetValueType(int column) const
{
    // -1 for a column out of range, the same code as a column with no value type.
    return column >= 0 && column < static_cast<int>(m_arrValueTypes.size()) ? m_arrValueTypes[column] : -1;
}

QWidget* CListCtrlCombo::GetEditorWidget(int column) const
{
    // Out of range gives nullptr. An edit box is preferred over a combo box, and both over the
    // button, which may itself be null.
    if (column < 0 || column >= GetColumnCount())
        return nullptr;
    const GridColumn& col = m_arrColumns[column];
    if (col.m_pEdit)
        return col.m_pEdit;
    if (col.m_pCombo)
        return col.m_pCombo;
    return col.m_pButton;
}

// ---- Lines and their texts

void CListCtrlCombo::SetItemCountEx(int count)
{
    m_pModel->SetLineCount(count);
}

int CListCtrlCombo::GetItemCount() const
{
    return m_pModel->LineCount();
}

int CListCtrlCombo::GetRecordCount() const
{
    // The new-row line is no record: 11 lines with it are 10 records.
    return HasNewRowLine() ? GetItemCount() - 1 : GetItemCount();
}

bool CListCtrlCombo::HasNewRowLine() const
{
    return m_pModel->HasNewRowLine();
}

std::wstring CListCtrlCombo::GetItemText(int row, int column) const
{
    return m_pModel->CellText(row, column);
}

int CListCtrlCombo::InsertItem(int row, const std::wstring& text)
{
    // -1 when the grid shows a model it did not make.
    return m_pListRows ? m_pListRows->InsertLine(row, text) : -1;
}

void CListCtrlCombo::SetItemText(int row, int column, const std::wstring& text)
{
    if (m_pListRows)
        m_pListRows->SetText(row, column, text);
}

void CListCtrlCombo::DeleteItem(int row)
{
    // The open cell is left first, with no next row, when it lies on the row that goes.
    if (row == GetCurrentRow())
        m_pController->LeaveCell(-1);
    if (m_pListRows)
        m_pListRows->RemoveLine(row);
}

void CListCtrlCombo::DeleteAllItems()
{
    // The cell is left even when the model is not the grid's own and no line is removed.
    m_pController->LeaveCell(-1);
    if (m_pListRows)
        m_pListRows->RemoveAll();
}

// ---- The open cell

void CListCtrlCombo::BeginEdit(int row, int column, bool show)
{
    m_pController->BeginEdit(row, column, show);
}

void CListCtrlCombo::EndEdit(int nextRow)
{
    m_pController->EndEdit(nextRow);
}

void CListCtrlCombo::CloseCell()
{
    m_pController->CloseCell();
}

void CListCtrlCombo::SetCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged)
{
    m_pController->SetCell(row, column, text, changed, rowChanged);
}

int CListCtrlCombo::GetCurrentRow() const
{
    return m_pController->GetCurrentRow();
}

int CListCtrlCombo::GetCurrentColumn() const
{
    return m_pController->GetCurrentColumn();
}

CInlineEdit* CListCtrlCombo::GetHiddenEditor() const
{
    return m_pController->GetHiddenEditor();
}

LRESULT CListCtrlCombo::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Every message, the cell editors' UM_CELL_ codes among them, is handled by the controller.
    return m_pController->OnMessage(message, wParam, lParam);
}

// ---- Rows the user works on

void CListCtrlCombo::DeleteSelectedRows()
{
    // The open cell is closed before the question, so its edit is stored whatever the answer;
    // MB_DEFBUTTON2 makes No the default button.
    CloseCell();
    if (platform::MessageBox(this, TXT_DELETE_QUESTION, TXT_DELETE_CAPTION,
                             platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) != platform::IDYES)
        return;
    std::vector<int> rows;
    // Restarts GetNextSelectedItem from the first range, so the walk below collects every selected
    // row in range order.
    m_bSelectionRestart = 1;
    for (int row = GetNextSelectedItem(); row >= 0; row = GetNextSelectedItem())
        rows.push_back(row);
    if (rows.empty())
        return;
    const int first = rows.front();
    // From the highest row down: the rows still to go keep their indices.
    std::reverse(rows.begin(), rows.end());
    // DeleteRows returns how many rows went; the redraw starts at the lowest row collected, which
    // keeps its index after the delete.
    const int deleted = m_pModel->DeleteRows(rows);
    RedrawRows(first, first + REDRAW_AFTER_DELETE - 1);
    // The strip counts the rows left at once, naming the row now in the first one's place.
    if (deleted > 0)
        m_pOwnerFrame->ShowRowPosition(std::min(first, GetItemCount() - 1));
}

void CListCtrlCombo::UndoRowEdit()
{
    CloseCell();
    // The model gives the row it restored, negative when there was nothing to undo.
    const int row = m_pModel->UndoRowEdit();
    if (row < 0)
        return;
    EnsureRowVisible(row);
    RedrawRows(row, row);
}

void CListCtrlCombo::AppendRow()
{
    // Before loading ends there is no new-row line, and the last line is a real row.
    if (!HasNewRowLine())
        return;
    CloseCell();
    // The new-row line is the last line; its first column opens at once with its editor shown.
    const int last = GetItemCount() - 1;
    EnsureRowVisible(last);
    ScrollColumnIntoView(0);
    BeginEdit(last, 0, true);
}

// ---- Selection and the keyboard's current cell

bool CListCtrlCombo::IsRowSelected(int row) const
{
    return m_selection.Contains(row);
}

void CListCtrlCombo::SelectRows(int first, int last)
{
    // Clamped to the lines that exist: SelectRows(-5, 100) over 20 lines selects 0 to 19; an empty
    // grid selects nothing. The rows are added to the selection, never replacing it.
    first = std::max(0, first);
    last = std::min(last, GetItemCount() - 1);
    if (first > last)
        return;
    m_selection.Select(first, last);
    m_bSelectionRestart = 1;
    viewport()->update();
}

void CListCtrlCombo::SelectAll()
{
    // Cleared first, so SelectAll leaves exactly one range.
    m_selection.Clear();
    SelectRows(0, GetItemCount() - 1);
}

void CListCtrlCombo::SetCursorCell(int row, int column)
{
    // A row or column out of range clears both, so the cursor is either a whole cell or none.
    const bool valid = row >= 0 && row < GetItemCount() && column >= 0 && column < GetColumnCount();
    m_nCursorRow = valid ? row : -1;
    m_nCursorColumn = valid ? column : -1;
    viewport()->update();
}

void CListCtrlCombo::MoveCursorTo(int row, int column, Qt::KeyboardModifiers modifiers, bool toggle)
{
    // Rows out of range are ignored and nothing changes, not even a pending reload.
    if (row < 0 || row >= GetItemCount())
        return;
    // The user's own choice of a row wins over rows a reload still waits for.
    m_reload.Drop();
    if (modifiers & Qt::ShiftModifier) {
        // A stale anchor (none, or past the last line after a delete) is taken from the cursor, or
        // from the target row when there is no cursor.
        if (m_nAnchorRow < 0 || m_nAnchorRow >= GetItemCount())
            m_nAnchorRow = m_nCursorRow >= 0 ? m_nCursorRow : row;
        // Shift selects from the anchor; with Ctrl it adds to what was selected.
        if (!(modifiers & Qt::ControlModifier))
            m_selection.Clear();
        // With anchor 3, a Shift move to 7 selects 3 to 7; a later Shift move to 5 clears that and
        // selects 3 to 5, since the anchor stays put.
        m_selection.Select(m_nAnchorRow, row);
    } else if (toggle) {
        m_selection.Toggle(row);
        m_nAnchorRow = row;
    } else if (!(modifiers & Qt::ControlModifier)) {
        m_selection.Clear();
        m_selection.Select(row, row);
        m_nAnchorRow = row;
    }
    // Every path here may have changed the selection, so an iteration in progress starts over.
    m_bSelectionRestart = 1;
    SetCursorCell(row, column);
}

void CListCtrlCombo::ClearSelection()
{
    m_selection.Clear();
    m_nCursorRow = m_nCursorColumn = -1;
    m_nAnchorRow = -1;
    m_bSelectionRestart = 1;
    viewport()->update();
}

void CListCtrlCombo::SelectRow(int row)
{
    // The open cell is stored before the selection it belongs to goes.
    CloseCell();
    ClearSelection();
    if (row < 0 || row >= GetItemCount())
        return;
    EnsureRowVisible(row);
    setFocus();
    // A move with no modifiers selects just this row and makes it the anchor.
    MoveCursorTo(row, 0, Qt::NoModifier, false);
    // The strip names the row now selected (a search hit, Go To).
    m_pOwnerFrame->ShowRowPosition(row);
}

// Walks the selection's ranges, each inclusive at both ends, one row per call, keeping its place
// in m_nSelectionRange and m_nSelectionIter. Ranges 2–3 and 7 give 2, 3, 7, then -1; the -1
// re-arms the restart flag, so the next call starts over. Any change of the selection sets the
// flag as well.
int CListCtrlCombo::GetNextSelectedItem()
{
    const std::vector<RowSelection::Range>& ranges = m_selection.Ranges();
    if (m_bSelectionRestart) {
        m_bSelectionRestart = 0;
        m_nSelectionRange = 0;
        m_nSelectionIter = ranges.empty() ? 0 : ranges.front().first;
    }
    // Skips past ranges whose last row has been returned, moving to the next range's first row.
    while (m_nSelectionRange < ranges.size() && m_nSelectionIter > ranges[m_nSelectionRange].second) {
        if (++m_nSelectionRange < ranges.size())
            m_nSelectionIter = ranges[m_nSelectionRange].first;
    }
    if (m_nSelectionRange >= ranges.size()) {
        m_bSelectionRestart = 1;
        return -1;
    }
    return m_nSelectionIter++;
}

// ---- The rows' changes

void CListCtrlCombo::OnHeaderClicked(int column)
{
    // A click that ends a divider drag, or a frame that does not sort, leaves the order alone.
    if (m_bDividerTracking || !m_pOwnerFrame->IsSortable())
        return;
    CloseCell();
    m_nSortColumn = column;
    // Each click on a header flips the direction, whichever column was clicked before.
    m_nSortToggle = !m_nSortToggle;
    m_pHeader->SetSortMark(column, m_nSortToggle ? SORT_MARK_ASCENDING : SORT_MARK_DESCENDING);
    // The flag is true only while sort() runs, so only a Sorted signal raised during this call
    // counts as this grid's own sort.
    m_bOwnSort = true;
    m_pModel->sort(column, m_nSortToggle ? Qt::AscendingOrder : Qt::DescendingOrder);
    m_bOwnSort = false;
}

void CListCtrlCombo::OnSorted(int column, bool ascending)
{
    // Also reached when another view sorts the same rows: the mark and toggle follow the model's
    // order either way.
    m_nSortColumn = column;
    m_nSortToggle = ascending ? 1 : 0;
    if (m_pHeader)
        m_pHeader->SetSortMark(column, ascending ? SORT_MARK_ASCENDING : SORT_MARK_DESCENDING);
    // Only the grid's own sort jumps to the first line, and only when the policy asks for it.
    if (m_bOwnSort && m_policies.m_bFirstLineAfterSort)
        scrollToTop();
    viewport()->update();
}

void CListCtrlCombo::OnLinesInserted(int first, int last)
{
    const int count = last - first + 1;
    // GetItemCount already counts the new lines. With 10 lines and 2 inserted at 4, 4 < 12 - 2, so
    // rows from 4 on move down by 2; 2 appended at 10 give 10 < 10, false, and only the new lines
    // are redrawn.
    if (first < GetItemCount() - count) {
        // Lines came between others: the rows below them move down.
        m_selection.InsertLines(first, count);
        if (m_nCursorRow >= first)
            m_nCursorRow += count;
        if (m_nAnchorRow >= first)
            m_nAnchorRow += count;
        viewport()->update();
    } else {
        viewport()->update(LinesRect(first, last));
    }
    // The scroll range grows with the lines.
    UpdateGeometries();
    // Rows that a reload left to come may have come now.
    if (m_reload.IsPending())
        PlaceReloadedRows();
}

void CListCtrlCombo::OnLinesRemoved(int first, int last)
{
    m_selection.RemoveLines(first, last);
    m_bSelectionRestart = 1;
    const int count = last - first + 1;
    // A row below the removed span moves up by its count; a row inside it goes to the span's first
    // row, clamped to the last line. With 10 lines and 7 to 9 removed, a cursor on 8 becomes 6; on
    // an empty grid it becomes -1.
    for (int* row : {&m_nCursorRow, &m_nAnchorRow}) {
        if (*row > last)
            *row -= count;
        else if (*row >= first)
            *row = std::min(first, GetItemCount() - 1);
    }
    // A cursor with no row has no column either.
    if (m_nCursorRow < 0)
        m_nCursorColumn = -1;
    UpdateGeometries();
    viewport()->update();
}

void CListCtrlCombo::OnLinesReordered(const std::vector<int>& newRowOf)
{
    // newRowOf gives each old row its new index; a cursor or anchor outside that table keeps its
    // value.
    m_selection.Remap(newRowOf);
    m_bSelectionRestart = 1;
    for (int* row : {&m_nCursorRow, &m_nAnchorRow})
        if (*row >= 0 && *row < static_cast<int>(newRowOf.size()))
            *row = newRowOf[*row];
    viewport()->update();
}

void CListCtrlCombo::OnRowsAboutToReload()
{
    // Notes the top line, the cursor cell and whether the cursor's row was selected, so that
    // PlaceReloadedRows can find them again.
    m_reload.Note(*m_pModel, GetTopIndex(), m_nCursorRow, m_nCursorColumn,
                  m_nCursorRow >= 0 && IsRowSelected(m_nCursorRow));
}

void CListCtrlCombo::OnRowsReloaded()
{
    // Other rows may lie under the selected lines now: only the current row stays selected.
    m_selection.Clear();
    m_nAnchorRow = -1;
    m_bSelectionRestart = 1;
    m_nCursorRow = m_nCursorColumn = -1;
    // Start opens the search; PlaceReloadedRows runs now and again from OnLinesInserted for as
    // long as the search is pending.
    m_reload.Start();
    PlaceReloadedRows();
    viewport()->update();
}

void CListCtrlCombo::PlaceReloadedRows()
{
    const ReloadPlaces::Found found = m_reload.Find(*m_pModel);
    if (found.m_nCursorRow >= 0) {
        // The column noted is clamped to the columns now present: cursor column 5 with 3 columns
        // becomes 2.
        SetCursorCell(found.m_nCursorRow, std::clamp(m_reload.GetCursorColumn(), 0, std::max(0, GetColumnCount() - 1)));
        if (found.m_bCursorFound && m_reload.WasCursorSelected()) {
            m_selection.Select(found.m_nCursorRow, found.m_nCursorRow);
            m_nAnchorRow = found.m_nCursorRow;
        }
    }
    if (found.m_nTopRow >= 0)
        verticalScrollBar()->setValue(found.m_nTopRow);
}

// ---- The mouse and the keyboard

void CListCtrlCombo::mousePressEvent(QMouseEvent* event)
{
    // The row under the press, -1 below the last line; the controller ends an open edit there for
    // buttons other than the left.
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    // Any other button ends the edit as a left click does, at the row clicked.
    if (event->button() != Qt::LeftButton && m_pController->IsCellActive())
        m_pController->LeaveCell(row);
    // The middle and other buttons do no selecting.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    if (row < 0) {
        // A click below the last line selects nothing.
        if (event->button() == Qt::LeftButton && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            ClearSelection();
        return;
    }
    // A press right of the last column counts as column 0.
    const int column = std::max(0, columnAt(point.x()));
    if (event->button() == Qt::RightButton) {
        // A right-click keeps a selection it falls in, as a menu on the selected rows may.
        if (!IsRowSelected(row))
            MoveCursorTo(row, column, Qt::NoModifier, false);
        return;
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl alone toggles the row and starts no drag; with Shift the press extends from the anchor.
    const bool toggle = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::ShiftModifier);
    MoveCursorTo(row, column, modifiers, toggle);
    m_bDragSelecting = !toggle;
}

void CListCtrlCombo::mouseMoveEvent(QMouseEvent* event)
{
    // Only a drag begun by a left press that selected rows, with lines to select.
    if (!m_bDragSelecting || !(event->buttons() & Qt::LeftButton) || GetItemCount() == 0)
        return;
    // A drag selects from where it began to the row under the pointer, as far as the
    // lines on screen go.
    const int y = std::clamp(event->position().toPoint().y(), 0, viewport()->height() - 1);
    // A pointer below the last line selects down to the last line.
    const int row = rowAt(y) >= 0 ? rowAt(y) : GetItemCount() - 1;
    if (row != m_nCursorRow)
        MoveCursorTo(row, std::max(0, m_nCursorColumn), event->modifiers() | Qt::ShiftModifier, false);
}

void CListCtrlCombo::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A drag ends with the release of the left button only.
    m_bDragSelecting = false;
    if (m_bSuppressClick) {
        // The release that ends a double-click is no click of its own.
        m_bSuppressClick = false;
        return;
    }
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    // The frame hears of the click, row -1 below the lines, before the controller leaves the cell
    // for that row.
    m_pOwnerFrame->OnRowClicked(row);
    m_pController->LeaveCell(row);
    // A plain click on a "..." cell of a form's rows, pressed and released there, presses
    // its button.
    const int column = columnAt(point.x());
    // Press and release on the same cell: a plain press made that row both anchor and cursor, and
    // the release column must match the cursor's.
    const bool plainClick = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) &&
                            row == m_nAnchorRow && row == m_nCursorRow && column == m_nCursorColumn;
    if (plainClick && row >= 0 && column >= 0 && column < GetColumnCount() &&
        m_arrColumns[column].m_nEditorKind == GRID_BUTTON && m_policies.m_bPressButtonsAtOnce)
        m_pController->PressButtonCell(row, column);
}

void CListCtrlCombo::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The release after a double-click would otherwise count as a click and leave the cell the
    // double-click opens.
    m_bSuppressClick = true;
    m_bDragSelecting = false;
    const QPoint point = event->position().toPoint();
    const int row = rowAt(point.y());
    // The controller opens the cell under the point, then the frame hears that the row was opened.
    m_pController->ActivateCell(row, columnAt(point.x()), point);
    m_pOwnerFrame->OnRowOpened(row);
}

bool CListCtrlCombo::eventFilter(QObject* watched, QEvent* event)
{
    if (m_pHeader && watched == m_pHeader->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_bHeaderPressed = true;
        if (event->type() == QEvent::MouseButtonRelease) {
            m_bHeaderPressed = false;
            // A divider drag ended: the cell is committed and every line painted again.
            if (m_bDividerTracking)
                QMetaObject::invokeMethod(this, [this] {
                    m_bDividerTracking = 0;
                    EndEdit(GetCurrentRow());
                    viewport()->update();
                }, Qt::QueuedConnection);
        }
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

void CListCtrlCombo::keyPressEvent(QKeyEvent* event)
{
    // The controller takes the grid's keys first; the scroll area sees only those it refuses.
    if (!m_pController->OnGridKey(event))
        QAbstractScrollArea::keyPressEvent(event);
}

void CListCtrlCombo::focusInEvent(QFocusEvent* event)
{
    // The focus came into the grid itself while a cell is open: not by a click (the
    // click ends the edit by its own rule) nor by a window coming back.
    const Qt::FocusReason reason = event->reason();
    // Closing here stores the open cell when the focus comes back to the grid by Tab or code;
    // clicks, popups and window activation leave it open.
    if (m_pController->IsCellActive() && reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::ActiveWindowFocusReason)
        CloseCell();
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the focus frame
}

void CListCtrlCombo::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// ---- Geometry and scrolling

void CListCtrlCombo::SetRowHeight(int height)
{
    // At least 1 pixel, since row hit tests and page sizes divide by the height.
    m_nRowHeight = std::max(1, height);
    UpdateGeometries();
    viewport()->update();
}

QRect CListCtrlCombo::GetCellRect(int row, int column) const
{
    // No cell without a header or for a column out of range: an empty rectangle.
    if (column < 0 || column >= GetColumnCount() || !m_pHeader)
        return QRect();
    // A grid line takes the last pixel row and column of each cell.
    const int line = m_policies.m_bGridLines ? 1 : 0;
    return QRect(columnViewportPosition(column), (row - GetTopIndex()) * m_nRowHeight, columnWidth(column) - line,
                 m_nRowHeight - line);
}

int CListCtrlCombo::GetTopIndex() const
{
    return GetItemCount() > 0 ? verticalScrollBar()->value() : 0;
}

int CListCtrlCombo::GetCountPerPage() const
{
    // Whole lines only, at least one: 130 pixels at height 20 give 6.
    return std::max(1, viewport()->height() / m_nRowHeight);
}

int CListCtrlCombo::rowAt(int y) const
{
    if (y < 0)
        return -1;
    const long long row = GetTopIndex() + static_cast<long long>(y / m_nRowHeight);
    return row < GetItemCount() ? static_cast<int>(row) : -1;
}

int CListCtrlCombo::columnAt(int x) const
{
    // A logical column index, -1 before the header exists or past the last section.
    return m_pHeader ? m_pHeader->logicalIndexAt(x) : -1;
}

int CListCtrlCombo::columnViewportPosition(int column) const
{
    return m_pHeader ? m_pHeader->sectionViewportPosition(column) : -1;
}

int CListCtrlCombo::columnWidth(int column) const
{
    return m_pHeader ? m_pHeader->sectionSize(column) : 0;
}

void CListCtrlCombo::setColumnWidth(int column, int width)
{
    if (m_pHeader)
        m_pHeader->resizeSection(column, width);
}

void CListCtrlCombo::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

void CListCtrlCombo::UpdateGeometries()
{
    // The header sits in the viewport's top margin and has no height while missing or hidden.
    const int headerHeight = m_pHeader && !m_pHeader->isHidden() ? m_pHeader->sizeHint().height() : 0;
    if (viewportMargins().top() != headerHeight)
        setViewportMargins(0, headerHeight, 0, 0);
    const QRect area = viewport()->geometry();
    if (m_pHeader)
        m_pHeader->setGeometry(area.left(), area.top() - headerHeight, area.width(), headerHeight);
    // The top line scrolls, so the last line can be the last one fully shown.
    const int page = GetCountPerPage();
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(page);
    bar->setSingleStep(1);
    // The top line ranges up to the line count less one page: 100 lines with a page of 6 give 0 to
    // 94.
    bar->setRange(0, std::max(0, GetItemCount() - page));
    QScrollBar* across = horizontalScrollBar();
    const int length = m_pHeader ? m_pHeader->length() : 0;
    across->setPageStep(area.width());
    // A horizontal step is a twentieth of the width, at least 2 pixels.
    across->setSingleStep(std::max(2, area.width() / 20));
    across->setRange(0, std::max(0, length - area.width()));
    // The header's scroll offset follows the horizontal bar, since scrollContentsBy is called only
    // when the value moves.
    if (m_pHeader && m_pHeader->offset() != across->value())
        m_pHeader->setOffset(across->value());
}

void CListCtrlCombo::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateGeometries();
}

QRect CListCtrlCombo::LinesRect(int first, int last) const
{
    const int top = GetTopIndex();
    first = std::max(first, top);
    last = std::min(last, top + GetCountPerPage());
    if (first > last)
        return QRect();
    return QRect(0, (first - top) * m_nRowHeight, viewport()->width(), (last - first + 1) * m_nRowHeight);
}

void CListCtrlCombo::RedrawRows(int first, int last)
{
    viewport()->update(LinesRect(first, last));
}

void CListCtrlCombo::EnsureRowVisible(int row)
{
    if (row < 0 || row >= GetItemCount())
        return;
    const int top = GetTopIndex();
    const int page = GetCountPerPage();
    QScrollBar* bar = verticalScrollBar();
    // A row above the page becomes the top line; one below it becomes the last full line: page 6,
    // top 0, row 9 gives top 4.
    if (row < top)
        bar->setValue(row);
    else if (row >= top + page)
        bar->setValue(row - page + 1);
}

void CListCtrlCombo::ScrollColumnIntoView(int column)
{
    if (column < 0 || column >= GetColumnCount())
        return;
    QScrollBar* bar = horizontalScrollBar();
    const int scrollPos = bar->value();
    // Both edges in content pixels: the viewport position plus the scroll value.
    const int left = columnViewportPosition(column) + scrollPos;
    const int right = left + columnWidth(column);
    const int delta = grid::ColumnScrollDelta(left, right, scrollPos, viewport()->width());
    if (delta != 0)
        m_pController->ScrollWithCell([&] { bar->setValue(scrollPos + delta); });
}

void CListCtrlCombo::scrollContentsBy(int dx, int dy)
{
    // Nothing is scrolled pixel by pixel: the controller hears of the move and the whole viewport
    // is painted again.
    if (dx != 0 || dy != 0)
        m_pController->OnScrolled();
    if (dx != 0 && m_pHeader)
        m_pHeader->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

void CListCtrlCombo::PageUp()
{
    // The target rows come from the grid helpers and are only brought into view, never selected.
    EnsureRowVisible(grid::PageUpTarget(GetTopIndex(), GetCountPerPage()));
}

void CListCtrlCombo::PageDown()
{
    EnsureRowVisible(grid::PageDownTarget(GetTopIndex(), GetCountPerPage(), GetItemCount()));
}

// ---- Painting

void CListCtrlCombo::paintEvent(QPaintEvent* event)
{
    // A change of the global font settings is applied before anything is measured or painted.
    UpdateFonts();
    // Held over the whole paint, around every read of the model below.
    const GridItemModel::ViewportScope read(*m_pModel);
    QPainter painter(viewport());
    const QRegion region = event->region();
    const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
    const int lines = GetItemCount();
    const int columns = m_pModel->columnCount();
    const int top = GetTopIndex();
    // Without lines, columns or a header, only background is painted.
    if (lines == 0 || columns == 0 || !m_pHeader) {
        for (const QRect& rect : region)
            painter.fillRect(rect, background);
        return;
    }
    // The lines and columns the region touches.
    const QRect bounds = region.boundingRect();
    // Lines and visual columns are found from the region's bounding rectangle; a visual index of
    // -1 beyond the last column means the last.
    const int firstRow = top + std::max(0, bounds.top()) / m_nRowHeight;
    const int lastRow = std::min(lines - 1, top + std::max(0, bounds.bottom()) / m_nRowHeight);
    int firstVisual = m_pHeader->visualIndexAt(bounds.left());
    int lastVisual = m_pHeader->visualIndexAt(bounds.right());
    if (firstVisual < 0)
        firstVisual = 0;
    if (lastVisual < 0)
        lastVisual = columns - 1;

    // Every cell is painted whole by the cell painter, but for the open cell; the rest of
    // the region gets the viewport's background.
    QRegion uncovered = region;
    const int left = -m_pHeader->offset();
    const int right = m_pHeader->length() - m_pHeader->offset();
    // The area the cells cover, the partly shown last line included, is taken out of the
    // background fill; the open cell's rectangle is put back into it.
    uncovered -= QRect(left, 0, right - left, std::min(lines - top, GetCountPerPage() + 1) * m_nRowHeight);
    const int openRow = GetCurrentRow();
    const int openColumn = GetCurrentColumn();
    if (m_pController->IsCellActive() && openRow >= 0 && openRow < lines && openColumn >= 0 && openColumn < columns)
        uncovered += GetCellRect(openRow, openColumn) & bounds;
    for (const QRect& rect : uncovered)
        painter.fillRect(rect, background);

    QStyleOptionViewItem option;
    option.initFrom(this);
    // The focus state is cleared for all cells and set again only on the cursor cell, and only
    // while the grid has the focus.
    option.state &= ~QStyle::State_HasFocus;
    const bool focused = hasFocus();
    for (int row = firstRow; row <= lastRow; ++row) {
        option.state.setFlag(QStyle::State_Selected, IsRowSelected(row));
        for (int visual = firstVisual; visual <= lastVisual; ++visual) {
            // Painted in visual order, each visual position mapped to its logical column; hidden
            // sections are passed over.
            const int column = m_pHeader->logicalIndex(visual);
            if (m_pHeader->isSectionHidden(column))
                continue;
            option.rect = GetCellRect(row, column);
            const bool cursor = focused && row == m_nCursorRow && column == m_nCursorColumn;
            option.state.setFlag(QStyle::State_HasFocus, cursor);
            m_pPainter->paint(&painter, option, m_pModel->index(row, column));
        }
    }
    // The grid lines lie on the last pixel row of each line and the last pixel column of each
    // column, the pixels GetCellRect leaves out of every cell.
    if (m_policies.m_bGridLines) {
        QStyleOption gridOption;
        gridOption.initFrom(this);
        painter.setPen(QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &gridOption, this))));
        const int bottom = (lastRow - top + 1) * m_nRowHeight - 1;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int y = (row - top + 1) * m_nRowHeight - 1;
            painter.drawLine(left, y, right - 1, y);
        }
        for (int visual = firstVisual; visual <= lastVisual; ++visual) {
            const int column = m_pHeader->logicalIndex(visual);
            if (m_pHeader->isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + columnWidth(column) - 1;
            painter.drawLine(x, (firstRow - top) * m_nRowHeight, x, bottom);
        }
    }
}

void CListCtrlCombo::UpdateFonts()
{
    // Compared with the settings last applied, so a paint with no change in the settings costs
    // nothing.
    if (g_strFontFace == m_strFontFaceApplied && g_strFontSize == m_strFontSizeApplied)
        return;
    // The frame rebuilds its cell font, which the grid, the header's font and each column's editor
    // then take up.
    m_pOwnerFrame->MakeCellFont();
    setFont(m_pOwnerFrame->GetCellFont());
    if (m_pHeader)
        m_pHeader->setFont(m_pOwnerFrame->GetHeaderFont());
    m_strFontFaceApplied = g_strFontFace;
    m_strFontSizeApplied = g_strFontSize;
    for (int i = 0; i < GetColumnCount(); ++i)
        if (QWidget* editor = GetEditorWidget(i))
            editor->setFont(m_pOwnerFrame->GetCellFont());
}

int CListCtrlCombo::SizeHintForColumn(int column) const
{
    const GridItemModel::ViewportScope read(*m_pModel);
    const int top = GetTopIndex();
    // Only the lines on screen are measured, the partly shown one below the page included, not the
    // whole column.
    const int last = std::min(GetItemCount() - 1, top + GetCountPerPage());
    QStyleOptionViewItem option;
    option.initFrom(this);
    int widest = 0;
    for (int row = top; row <= last; ++row)
        widest = std::max(widest, m_pPainter->sizeHint(option, m_pModel->index(row, column)).width());
    // One pixel more when grid lines take the last pixel column of the cell.
    return widest + (m_policies.m_bGridLines ? 1 : 0);
}
