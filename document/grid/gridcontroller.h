#pragma once
// The grid's controller: its keys and its cell editors. The view (CListCtrlCombo) owns
// the rows' look, their places and the selection; the controller owns what a key or an
// edit does with them. It makes each column's editor and the hidden editor, places the
// open cell's editor over its cell, stores, closes or cancels it, moves it by the
// editors' navigation messages, and applies the keyboard's rules before a key reaches
// the grid or one of its editors. The editors know it as their owner.
#include "document/grid/celleditorowner.h"
#include "document/grid/gridgeometry.h"

#include <QObject>

#include <functional>
#include <string>

class CInlineEdit;
class CListCtrlCombo;
class QPoint;
struct GridColumn;

class GridController : public QObject, public CellEditorOwner {
public:
    explicit GridController(CListCtrlCombo& grid);

    // The editor of a column added at index (none for a text-only or check-box column),
    // bound to the controller and hidden until its cell opens; its deletion.
    void AddEditor(GridColumn& column, int index);
    static void RemoveEditor(GridColumn& column);
    // The read-only edit box outside the grid that takes the focus for the cells without
    // an edit box or a list, so that the arrows and Tab still move between cells; made
    // with the first columns.
    void CreateHiddenEditor();
    CInlineEdit* GetHiddenEditor() const { return m_pHiddenEditor; }

    // The open cell: the cell whose editor is placed, or was placed last; -1 when none.
    int GetCurrentRow() const { return m_nCurrentRow; }
    int GetCurrentColumn() const { return m_nCurrentColumn; }
    // Its editor is placed.
    bool IsCellActive() const { return m_bCellActive; }
    bool IsActiveCell(int row, int column) const
    {
        return m_bCellActive && row == m_nCurrentRow && column == m_nCurrentColumn;
    }

    // Makes (row, column) the open cell and places its editor; -1 leaves no open cell.
    void BeginEdit(int row, int column, bool show);
    // Ends editing of the open cell; nextRow is the row editing moves to, -1 none.
    void EndEdit(int nextRow);
    // EndEdit, and the grid has no open cell: a click elsewhere, a row going.
    void LeaveCell(int nextRow);
    // Ends the edit as the Delete key does, before anything changes the rows, their order
    // or the rows on screen: the open cell's text goes to the row it was typed in, its
    // editor hides, the grid has no open cell, and a focus inside the editor goes to the
    // grid.
    void CloseCell();
    // Escape: the open editor closes without writing, and the cell keeps its text.
    void CancelCell();

    // A double-click on a cell: a check box clicked in its box toggles, and the cell opens.
    void ActivateCell(int row, int column, const QPoint& point);
    // The "..." cell (row, column) opens and its button is pressed.
    void PressButtonCell(int row, int column);
    // A key that reached the grid itself past the keyboard filter (arrows, paging, Ctrl+A,
    // F2, a typed character); false when it does nothing here.
    bool OnGridKey(QKeyEvent* event);

    // The view scrolls for the open cell (a column brought into view): the cell stays
    // open, and its editor follows it.
    void ScrollWithCell(const std::function<void()>& scroll);
    // The view scrolled: any other scroll than the grid's own ends the edit first, so
    // that no editor is ever left over a row it does not edit.
    void OnScrolled();

    // The editors' cell messages: UM_CELL_LEFT ... UM_CELL_DOWN and UM_CELL_BUTTON.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Stores a cell's text through the grid's rows.
    void SetCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged) override;
    int GetValueType(int column) const override;
    QWidget* GetGridWidget() const override;

protected:
    // The keyboard's rules, applied before a key reaches the grid or one of its editors.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool PreTranslateKey(QObject* watched, QKeyEvent* event);
    bool IsReadOnly() const;
    // Moves the keyboard's current cell as a navigation key does; Shift extends the
    // selection from the anchor row, Ctrl moves without selecting.
    void MoveCursor(int key, Qt::KeyboardModifiers modifiers);
    // Page Up and Page Down from the grid itself: the page scrolls and the keyboard's
    // current row moves with it; with Shift the selection grows from the anchor.
    void PageCurrentRow(bool down, Qt::KeyboardModifiers modifiers);
    // The keyboard's current row (no editor open) moved: it is shown, and the owner frame
    // hears of it.
    void OnKeyboardRowMoved(int row);
    // F2 and Enter on the grid: the keyboard's current cell opens its editor; false when
    // there is no such cell or the grid is read-only.
    bool OpenCursorCell();
    // A character typed on the grid opens the current cell's edit box or list with it.
    bool TypeIntoCursorCell(QKeyEvent* event);
    // Space on a check-box cell toggles it; Space, and where the grid presses them at once
    // Enter, on a "..." cell presses its button. The cell is the open one when the key
    // reached the hidden editor, the keyboard's current cell when it reached the grid
    // itself. False when the key does none of this and goes on as usual.
    bool PressCellByKey(QObject* watched, bool enter);
    // A check-box cell's text turns from "1" to "0", anything else to "1", and is stored.
    void ToggleCheckCell(int row, int column);
    // Moves the editor by the navigation rules; false when nothing moved. The editor it
    // moves holds its cell's whole text, so that what is typed replaces it.
    bool OnCellMove(grid::CellMove move);
    // The open edit box's whole text selected; other editors are left as they are.
    void SelectOpenCellText();
    // The editor window of the open cell when it takes the focus (edit box or combo).
    QWidget* FocusEditor() const;
    void PlaceEditor(QWidget* editor, const QRect& rect, bool show);

    CListCtrlCombo& m_grid;
    CInlineEdit* m_pHiddenEditor = nullptr;
    int m_nCurrentColumn = -1;
    int m_nCurrentRow = -1;
    bool m_bCellActive = false;     // the open cell's editor is placed
    std::wstring m_strEditStartText; // the open cell's text when its editing began
    bool m_bOwnScroll = false;      // the grid scrolls for its open cell
};
