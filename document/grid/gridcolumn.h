#pragma once
// A grid's column as its owner describes it and the grid keeps it: the title, the kind of
// editor its cells take, the text's alignment, the width and the editor widget itself;
// and the view's own ways that the grid's frame chooses.
#include "platform/wintypes.h"

#include <string>

class CButtonPlus;
class CComboBoxPlus;
class CInlineEdit;

// From a list-mode grid to its frame's owner window: lParam the deleted row.
inline constexpr UINT UM_LIST_ROW_DELETED = WM_USER + 42;

// The editor of a column.
using GridEditorKind = unsigned char;
inline constexpr GridEditorKind GRID_TEXT_ONLY = 0; // no editor; the hidden editor takes the focus
inline constexpr GridEditorKind GRID_EDIT = 1;      // edit box (also 5, 6 and 7)
inline constexpr GridEditorKind GRID_CHECK_BOX = 2; // "1" ticked; a double-click in the box toggles
inline constexpr GridEditorKind GRID_COMBO = 3;     // drop-down list
inline constexpr GridEditorKind GRID_BUTTON = 4;    // "..." button reporting UM_CELL_BUTTON
inline constexpr GridEditorKind GRID_TIME_EDIT = 5;
inline constexpr GridEditorKind GRID_EDIT_6 = 6;
inline constexpr GridEditorKind GRID_DATE_EDIT = 7;

// A column's alignment and value type as AddColumn takes them.
inline constexpr int GRID_ALIGN_LEFT = 1;     // any other value aligns right
inline constexpr int GRID_NO_VALUE_TYPE = -1; // else a type code

inline bool IsEditKind(GridEditorKind kind)
{
    return kind == GRID_EDIT || kind == GRID_TIME_EDIT || kind == GRID_EDIT_6 || kind == GRID_DATE_EDIT;
}

struct GridColumn {
    std::wstring m_strTitle;
    GridEditorKind m_nEditorKind = GRID_TEXT_ONLY;
    int m_nTextFormat = 0; // Qt alignment flags of the cell text
    short m_nWidth = 0;
    CInlineEdit* m_pEdit = nullptr;    // kinds 1, 5, 6, 7
    CButtonPlus* m_pButton = nullptr;  // kind 4
    CComboBoxPlus* m_pCombo = nullptr; // kind 3
};

// The view's own ways, which its frame chooses: how the grid looks and what a click or a
// key does, whatever rows it shows.
struct GridPolicies {
    bool m_bGridLines = false;          // lines between the cells
    bool m_bPressButtonsAtOnce = false; // a click or Enter on a "..." cell presses its button, as in a form;
                                        // otherwise a click chooses rows, Enter moves on, and Space presses it
    bool m_bFirstLineAfterSort = false; // after its own sort the grid shows the first line: the rows came
                                        // anew in their new order (a list's lines move with their selection)
};
