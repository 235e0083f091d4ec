/*
 * Links a grid frame in datasheet mode to the caption strip. The constructor hands the shared rows
 * to the frame and wires the frame's row and cell signals, and the bridge's row-edit signal, to
 * the strip's position line and buttons. Strip commands arrive through the CaptionTarget
 * overrides; each search command first closes the grid's open cell, then asks the data access for
 * a hit row, which SelectHit selects. InitGrid and the destructor pair up on the global count of
 * open datasheets, so the caption bar is cleared only when the last counted one goes.
 */
#include "document/windows/datasheetframe.h"

#include "data/constants.h"
#include "data/formatstring.h"
#include "document/datasheet/cdataaccess.h"
#include "document/datasheet/cdatainterface.h"
#include "document/datasheet/datasheetrows.h"
#include "document/dialogs/creferencedlg.h"
#include "document/grid/clistctrlcombo.h"
#include "document/grid/clistframe.h"
#include "document/grid/gridgeometry.h"
#include "document/session/cmainframebase.h"
#include "document/strip/cacaptionbar.h"
#include "document/strip/ccaptiondlg.h"
#include "platform/messagebox.h"

// Shared by every datasheet frame, but only frames whose m_bCountedOpen is set add to it, so each
// decrement in a destructor matches exactly one increment.
int g_nOpenDatasheets = 0;

namespace {

constexpr wchar_t TXT_ROW_OUT_OF_RANGE[] = L"Row #%d is out of range";
constexpr wchar_t TXT_ENTER_ROW_NUMBER[] = L"Please enter row number for a View or Query datasheet";
constexpr wchar_t TXT_ENTER_ROW_NUMBER_CAPTION[] = L"Invalid operation";

// Null when the main caption bar does not exist, so every caller checks before touching buttons.
CCaptionDlg* Strip()
{
    return MainCaptionBar() ? MainCaptionBar()->GetCaptionDlg() : nullptr;
}

} // namespace

DatasheetFrame::DatasheetFrame(CListFrame& frame, DatasheetRows& rows, CDataInterface& bridge)
    : m_frame(frame)
    , m_bridge(bridge)
{
    frame.SetMode(CListFrame::MODE_DATASHEET, &rows);
    // Row moves update the strip's position line, a cell selection disables the row buttons, and
    // the bridge's edit state drives Undo.
    connect(&frame, &CListFrame::RowShown, this, &DatasheetFrame::ShowRowPosition);
    connect(&frame, &CListFrame::CellSelected, this, &DatasheetFrame::OnCellSelected);
    connect(&bridge, &CDataInterface::RowEditStateChanged, this, &DatasheetFrame::OnRowEditState);
}

DatasheetFrame::~DatasheetFrame()
{
    // A text still typed in an open cell is stored before the strip lets go of the window.
    if (CListCtrlCombo* grid = m_frame.GetGrid())
        grid->CloseCell();
    // The order of the conditions matters: the count is touched only when this frame added itself,
    // and the bar is cleared only at zero. For example, with two open datasheets the first one
    // destroyed leaves 1, and the second brings it to 0 and clears the bar.
    if (m_bCountedOpen && --g_nOpenDatasheets == 0 && MainCaptionBar())
        MainCaptionBar()->Clear();
}

CDataAccess* DatasheetFrame::GetDataAccess() const
{
    return m_bridge.m_pDataAccess;
}

void DatasheetFrame::InitGrid()
{
    m_frame.InitGrid();
    if (CCaptionDlg* strip = Strip())
        for (int index : {CCaptionDlg::SearchText, CCaptionDlg::Search, CCaptionDlg::SearchType, CCaptionDlg::AddRow})
            strip->EnableButton(true, index);
    // A grid without columns is not counted. The flag keeps a repeated InitGrid from counting
    // twice.
    if (!m_bCountedOpen && m_frame.GetGrid()->GetColumnCount() > 0) {
        m_bCountedOpen = true;
        ++g_nOpenDatasheets;
    }
}

void DatasheetFrame::UpdateCaptionBar()
{
    if (!MainCaptionBar())
        return;
    // A negative first selected row means no row is selected.
    const bool hasSelection = m_frame.GetGrid()->GetFirstSelectedRow() >= 0;
    MainCaptionBar()->SetTable(m_frame.GetTitle(), hasSelection, m_frame.IsReadOnly());
    // From here on, the strip's commands go to this frame.
    MainCaptionBar()->SetTargetFrame(this);
}

void DatasheetFrame::ShowRowPosition(int row)
{
    if (MainCaptionBar())
        MainCaptionBar()->SetRowPosition(row, m_frame.GetGrid()->GetRecordCount(), m_frame.IsReadOnly());
}

void DatasheetFrame::OnCellSelected()
{
    if (CCaptionDlg* strip = Strip())
        for (int index : {CCaptionDlg::DeleteRows, CCaptionDlg::ReferenceUp, CCaptionDlg::ReferenceDown})
            strip->EnableButton(false, index);
}

void DatasheetFrame::OnRowEditState(bool editing)
{
    if (CCaptionDlg* strip = Strip())
        strip->EnableButton(editing, CCaptionDlg::UndoRow);
}

bool DatasheetFrame::SelectHit(int row)
{
    CListCtrlCombo* grid = m_frame.GetGrid();
    // Rejects the -1 that FindNext and FindPrev give for no hit, as well as a hit beyond the rows
    // the grid has loaded.
    if (row < 0 || row >= grid->GetRecordCount())
        return false;
    grid->SelectRow(row);
    return true;
}

void DatasheetFrame::GoToRow(const std::wstring& text)
{
    CListCtrlCombo* grid = m_frame.GetGrid();
    int number = 0;
    // Text that does not parse as a row number gets the informational box, and nothing is
    // selected.
    if (!grid::ParseRowNumber(text, number)) {
        platform::MessageBox(&m_frame, TXT_ENTER_ROW_NUMBER, TXT_ENTER_ROW_NUMBER_CAPTION,
                             platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    // The user counts from 1 and the grid from 0. Typing 5 with 10 records selects grid row 4,
    // while 0 or 11 falls through to the out-of-range box.
    if (number >= 1 && number <= grid->GetRecordCount()) {
        grid->SelectRow(number - 1);
        return;
    }
    std::wstring message;
    // FormatString fills message with the number, so typing 11 reports row #11 as out of range.
    platform::MessageBox(&m_frame, FormatString(message, TXT_ROW_OUT_OF_RANGE, number), STR_INVALID_OPERATION_CAPTION,
                         platform::MB_OK | platform::MB_ICONINFORMATION);
}

bool DatasheetFrame::OnGridSearch(int searchType, const std::wstring& text)
{
    CListCtrlCombo* grid = m_frame.GetGrid();
    // Ends any cell edit before the selection moves to a hit.
    grid->CloseCell();
    // A read-only grid only goes to a row, whatever search type was asked for, and the call
    // returns false even when a row was selected.
    if (m_frame.IsReadOnly() || searchType == SEARCH_GO_TO_ROW) {
        GoToRow(text);
        return false;
    }
    CDataAccess* data = GetDataAccess();
    // Searches the grid's sort column. No data access or no match gives false.
    if (!data || !m_bridge.Search(grid->GetSortColumn(), text, searchType))
        return false;
    // A hit outside the loaded rows selects nothing, but the search found something.
    SelectHit(data->FindNext());
    return true;
}

bool DatasheetFrame::OnGridFindNext()
{
    m_frame.GetGrid()->CloseCell();
    CDataAccess* data = GetDataAccess();
    // False both when there is no data access and when the next hit is -1 or outside the loaded
    // rows.
    return data && SelectHit(data->FindNext());
}

bool DatasheetFrame::OnGridFindPrev()
{
    m_frame.GetGrid()->CloseCell();
    CDataAccess* data = GetDataAccess();
    // The same as find next, stepping backwards through the hits.
    return data && SelectHit(data->FindPrev());
}

void DatasheetFrame::OnGridAddRow()
{
    m_frame.GetGrid()->AppendRow();
}

void DatasheetFrame::OnGridDeleteRows()
{
    m_frame.GetGrid()->DeleteSelectedRows();
}

void DatasheetFrame::OnGridUndoRow()
{
    m_frame.GetGrid()->UndoRowEdit();
}

void DatasheetFrame::OnGridReferenceDown()
{
    ShowReferences(CReferenceDlg::DIRECTION_CHILDREN);
}

void DatasheetFrame::OnGridReferenceUp()
{
    ShowReferences(CReferenceDlg::DIRECTION_PARENT);
}

void DatasheetFrame::ShowReferences(int direction)
{
    const int row = m_frame.GetGrid()->GetFirstSelectedRow();
    // Needs a selected row and a data access; otherwise the command does nothing.
    if (row < 0 || !GetDataAccess())
        return;
    CReferenceDlg dialog(row, GetDataAccess(), &m_frame, direction);
    // The dialog lives on the stack and runs modally, so it exists until the user closes it.
    dialog.DoModal();
}
