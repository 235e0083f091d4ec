#pragma once
// The program's grid: a view of rows of cells, each column with an editor of its kind.
// It lives inside a CListFrame, its owner frame, which supplies its fonts and colours and
// passes its notifications on. The grid is one view over a row source (GridItemModel):
// a datasheet grid shows the rows its owner frame is given, shared with every other view
// over them, and stores no texts, each painted cell asked for when it is painted; a list
// grid keeps its texts in rows of its own (the schema designers, the recent-file tab,
// PRAGMA windows). The grid listens to its rows and paints again only what it shows.
//
// The view owns where the lines and columns lie (GridGeometry's rules), the selection
// (RowSelection) and the keyboard's current cell; its controller (GridController) owns
// the keys and the cell editors, and its painter (GridCellPainter) how a cell looks.
// Nothing is kept per line: all lines have one height, the vertical scroll value is the
// top line, the selection is a list of row ranges, and only the lines on screen are ever
// looked at. A grid of 10,000,000 lines costs no more to grow, scroll or paint than one
// of a hundred.
#include "document/grid/celleditorowner.h"
#include "document/grid/gridcolumn.h"
#include "document/grid/reloadplaces.h"
#include "document/grid/rowselection.h"

#include <QAbstractScrollArea>

#include <string>
#include <utility>
#include <vector>

class CInlineEdit;
class CListFrame;
class CPLHeaderCtrl;
class GridCellPainter;
class GridController;
class GridItemModel;
class ListRows;

class CListCtrlCombo : public QAbstractScrollArea, public platform::MessageTarget {
    Q_OBJECT
public:
    static constexpr int GRID_ID = 9888;
    static constexpr int FIRST_EDITOR_ID = 9889; // editor of column i: 9889 + i; hidden editor 9890 + columns

    // Made by the owner frame over the rows it shows (a datasheet's, shared with every view
    // over them), or, without rows, over rows of the grid's own.
    CListCtrlCombo(CListFrame* ownerFrame, GridItemModel* rows, const GridPolicies& policies);
    ~CListCtrlCombo() override;

    // ---- Columns
    // Appends a column (it appears with CreateColumns) and its editor. align 1 is left,
    // anything else right; valueType a type code or -1.
    void AddColumn(const std::wstring& title, int editorKind, int width, int align, int valueType);
    // Appends entries to a combo column's drop-down list; false for any other column.
    bool AddComboItem(int column, const std::wstring& text);
    bool AddComboItems(int column, const std::vector<std::wstring>& texts);
    // Builds the columns (and, the first time, the header and the hidden editor).
    void CreateColumns();
    // The columns and their editors go, to be added again when the rows' columns changed;
    // a column added again under its title keeps its width, and the sort mark its title.
    void RemoveColumns();
    const std::vector<GridColumn>& GetColumns() const { return m_arrColumns; }
    int GetColumnCount() const { return static_cast<int>(m_arrColumns.size()); }
    int GetValueType(int column) const;
    QWidget* GetEditorWidget(int column) const;

    // ---- Lines and their texts
    // The number of lines: rows, and in datasheet mode after loading the new-row line.
    // A larger count appends lines, a smaller one drops the last ones; nothing is reset.
    void SetItemCountEx(int count);
    int GetItemCount() const;
    // Datasheet mode: the rows of the record set (the lines without the new-row line).
    int GetRecordCount() const;
    // Datasheet mode: loading has ended and the last line is the new-row line.
    bool HasNewRowLine() const;
    std::wstring GetItemText(int row, int column) const;
    // List mode: the lines and texts that live in the grid; nothing over shared rows.
    int InsertItem(int row, const std::wstring& text);
    void SetItemText(int row, int column, const std::wstring& text);
    void DeleteItem(int row);
    void DeleteAllItems();

    // ---- The open cell (the controller's)
    void BeginEdit(int row, int column, bool show);
    void EndEdit(int nextRow);
    // Ends the edit before the rows change: the text goes to its row, the editor hides.
    void CloseCell();
    void SetCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged);
    // The cell whose editor is placed, or was placed last; -1 when none.
    int GetCurrentRow() const;
    int GetCurrentColumn() const;
    CInlineEdit* GetHiddenEditor() const;
    GridController& GetController() const { return *m_pController; }

    // ---- Rows the user works on
    void AppendRow();
    // Asks, then deletes the selected rows; the model says what could not go.
    void DeleteSelectedRows();
    void UndoRowEdit();

    // ---- Selection and the keyboard's current cell
    // Selects and focuses one row, scrolled into view; -1 selects nothing. An open cell
    // is closed first.
    void SelectRow(int row);
    // Adds the rows first to last to the selection.
    void SelectRows(int first, int last);
    // Every line selected; the keyboard's current cell stays.
    void SelectAll();
    void ClearSelection();
    bool IsRowSelected(int row) const;
    // The selected rows in ascending order, one per call; -1 after the last, and the next
    // call starts from the top again, as after RestartSelectionWalk.
    int GetNextSelectedItem();
    void RestartSelectionWalk() { m_bSelectionRestart = 1; }
    // The first selected row, -1 when none; the selection walk is left where it is.
    int GetFirstSelectedRow() const { return m_selection.IsEmpty() ? -1 : m_selection.Ranges().front().first; }
    // The keyboard's current cell (framed while the grid has the focus); -1 when none.
    int GetCursorRow() const { return m_nCursorRow; }
    int GetCursorColumn() const { return m_nCursorColumn; }
    void SetCursorCell(int row, int column);
    // The cursor moves to (row, column) by a click or a key: the selection follows the
    // modifiers (none: only the row; Shift: anchor to row; Ctrl: the row toggles).
    void MoveCursorTo(int row, int column, Qt::KeyboardModifiers modifiers, bool toggle);

    // ---- Geometry and scrolling, in viewport coordinates; -1 outside the lines or columns
    int GetRowHeight() const { return m_nRowHeight; }
    // Every line's height, set by the owner frame from its cell font.
    void SetRowHeight(int height);
    QRect GetCellRect(int row, int column) const;
    int GetTopIndex() const;
    int GetCountPerPage() const;
    int rowAt(int y) const;
    int columnWidth(int column) const;
    void setColumnWidth(int column, int width);
    void EnsureRowVisible(int row);
    void ScrollColumnIntoView(int column);
    void PageUp();
    void PageDown();
    // The lines first to last are painted again.
    void RedrawRows(int first, int last);

    // ---- What the grid is made of
    GridItemModel* model() const { return m_pModel; }
    CPLHeaderCtrl* horizontalHeader() const { return m_pHeader; }
    CListFrame* GetOwnerFrame() const { return m_pOwnerFrame; }
    const GridPolicies& GetPolicies() const { return m_policies; }
    // The column whose header item was clicked last (0 before any); the caption strip's
    // search runs on it.
    int GetSortColumn() const { return m_nSortColumn; }
    // A header divider is being dragged.
    bool IsDividerTracking() const { return m_bDividerTracking != 0; }

    // UM_CELL_LEFT ... UM_CELL_DOWN and UM_CELL_BUTTON, handled by the controller.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The rows of a list grid, held by the grid; its owner hears of each row deleted.
    ListRows* MakeListRows();
    // The rows tell what changed: the lines, the cells, a sort, a reload.
    void ListenToRows();
    // The header over the columns and the hidden editor, made with the first columns.
    void CreateHeader();
    // Before the rows' columns are replaced: the widths and the sort mark by title.
    void NoteColumns();
    void OnHeaderClicked(int column);
    // The rows were sorted, by this grid or another view over them: the header marks the
    // column, and the next click on it sorts the other way.
    void OnSorted(int column, bool ascending);
    // The line count or the lines' order changed: the selection and the cursor follow.
    void OnLinesInserted(int first, int last);
    void OnLinesRemoved(int first, int last);
    // List mode: the lines were sorted, line i is now line newRowOf[i].
    void OnLinesReordered(const std::vector<int>& newRowOf);
    void OnRowsAboutToReload();
    void OnRowsReloaded();
    // The top row and the current row go where their rows are now, as far as the lines
    // have come.
    void PlaceReloadedRows();
    // The scroll ranges and the header's place follow the lines, the columns and the size.
    void UpdateGeometries();
    int columnAt(int x) const;
    int columnViewportPosition(int column) const;
    void scrollToTop();
    // Applies the datasheet font settings when they changed since last applied.
    void UpdateFonts();
    // The rows of the viewport that the lines first to last cover.
    QRect LinesRect(int first, int last) const;
    // The widest content of a column's visible cells: a divider double-click sizes the
    // column to it (or to its title, when that is wider).
    int SizeHintForColumn(int column) const;

    CListFrame* m_pOwnerFrame;
    GridPolicies m_policies;
    ListRows* m_pListRows = nullptr; // a list grid's own rows; null over shared rows
    GridItemModel* m_pModel = nullptr;
    GridController* m_pController = nullptr;
    GridCellPainter* m_pPainter = nullptr;
    CPLHeaderCtrl* m_pHeader = nullptr;

    std::vector<GridColumn> m_arrColumns;
    std::vector<int> m_arrValueTypes;
    int m_nRowHeight = 20;
    std::wstring m_strFontFaceApplied;
    std::wstring m_strFontSizeApplied;

    RowSelection m_selection;
    int m_bSelectionRestart = 1;
    size_t m_nSelectionRange = 0; // the selection walk is at row m_nSelectionIter of this range
    int m_nSelectionIter = 0;
    int m_nCursorRow = -1;
    int m_nCursorColumn = -1;
    int m_nAnchorRow = -1; // where Shift extends the selection from
    ReloadPlaces m_reload;

    int m_nSortToggle = 0;
    int m_nSortColumn = 0;
    bool m_bOwnSort = false; // the rows are being sorted by this grid's header click
    std::wstring m_strNotedSortTitle; // while columns are replaced: the sort mark's title,
    int m_nNotedSortState = 0;        // its state,
    std::vector<std::pair<std::wstring, int>> m_arrNotedWidths; // and the widths by title

    bool m_bColumnsCreated = false;
    int m_bDividerTracking = 0;
    bool m_bHeaderPressed = false; // a mouse button went down on the header and is not up yet
    bool m_bDragSelecting = false;
    bool m_bSuppressClick = false;
};
