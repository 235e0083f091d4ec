#include "document/grid/gridcontroller.h"

#include "document/grid/cbuttonplus.h"
#include "document/grid/ccomboboxplus.h"
#include "document/grid/cinlineedit.h"
#include "document/grid/clistctrlcombo.h"
#include "document/grid/clistframe.h"
#include "document/grid/cplheaderctrl.h"
#include "document/grid/griditemmodel.h"
#include "platform/utf16.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

GridController::GridController(CListCtrlCombo& grid)
    : QObject(&grid)
    , m_grid(grid)
{
}

// ---- The editors

void GridController::AddEditor(GridColumn& column, int index)
{
    QWidget* editor = nullptr;
    if (IsEditKind(column.m_nEditorKind)) {
        column.m_pEdit = new CInlineEdit(this, &m_grid);
        editor = column.m_pEdit;
    } else if (column.m_nEditorKind == GRID_COMBO) {
        column.m_pCombo = new CComboBoxPlus(this, &m_grid);
        editor = column.m_pCombo;
    } else if (column.m_nEditorKind == GRID_BUTTON) {
        column.m_pButton = new CButtonPlus(this, index, &m_grid);
        editor = column.m_pButton;
    }
    if (!editor)
        return;
    editor->setObjectName(QStringLiteral("control%1").arg(CListCtrlCombo::FIRST_EDITOR_ID + index));
    editor->setFont(m_grid.GetOwnerFrame()->GetCellFont());
    editor->hide();
    editor->installEventFilter(this);
    // The grid gives its editors the focus itself; Tab passes them by.
    editor->setFocusPolicy(Qt::ClickFocus);
}

void GridController::RemoveEditor(GridColumn& column)
{
    delete column.m_pEdit;
    delete column.m_pButton;
    delete column.m_pCombo;
    column.m_pEdit = nullptr;
    column.m_pButton = nullptr;
    column.m_pCombo = nullptr;
}

void GridController::CreateHiddenEditor()
{
    m_pHiddenEditor = new CInlineEdit(this, &m_grid);
    m_pHiddenEditor->setReadOnly(true);
    m_pHiddenEditor->setGeometry(10000, 10000, 20, 20);
    m_pHiddenEditor->setFocusPolicy(Qt::ClickFocus);
    m_pHiddenEditor->show();
    m_pHiddenEditor->installEventFilter(this);
}

QWidget* GridController::FocusEditor() const
{
    if (!m_bCellActive || m_nCurrentColumn < 0 || m_nCurrentColumn >= m_grid.GetColumnCount())
        return nullptr;
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(m_nCurrentColumn)];
    if (col.m_pEdit)
        return col.m_pEdit;
    return col.m_pCombo;
}

void GridController::PlaceEditor(QWidget* editor, const QRect& rect, bool show)
{
    editor->setGeometry(rect.translated(m_grid.viewport()->geometry().topLeft()));
    editor->setVisible(show);
    editor->raise();
}

bool GridController::IsReadOnly() const
{
    return m_grid.GetOwnerFrame()->IsReadOnly();
}

// ---- The open cell

void GridController::BeginEdit(int row, int column, bool show)
{
    if (IsReadOnly())
        return;
    m_nCurrentRow = row;
    m_nCurrentColumn = column;
    m_bCellActive = false;
    if (row < 0 || column < 0 || column >= m_grid.GetColumnCount() || row >= m_grid.GetItemCount())
        return;
    m_bCellActive = true;
    const QRect rect = m_grid.GetCellRect(row, column);
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(column)];
    const std::wstring text = m_grid.GetItemText(row, column);
    if (col.m_pEdit) {
        PlaceEditor(col.m_pEdit, rect, show);
        col.m_pEdit->setFocus();
        col.m_pEdit->Bind(row, column, text);
        m_strEditStartText = text;
    } else if (col.m_pCombo) {
        PlaceEditor(col.m_pCombo, rect, show);
        col.m_pCombo->setFocus();
        col.m_pCombo->SelectCellText(text);
        m_strEditStartText = text;
    } else if (col.m_pButton) {
        PlaceEditor(col.m_pButton, rect, show);
    }
    if (!col.m_pEdit && !col.m_pCombo && m_pHiddenEditor)
        m_pHiddenEditor->setFocus();
    m_grid.ClearSelection();
    m_grid.GetOwnerFrame()->OnCellSelected(row, column);
}

void GridController::EndEdit(int nextRow)
{
    if (m_nCurrentRow < 0 || m_nCurrentColumn < 0 || m_nCurrentColumn >= m_grid.GetColumnCount())
        return;
    const int row = m_nCurrentRow;
    const bool rowChanged = nextRow != row;
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(m_nCurrentColumn)];
    if (m_bCellActive) {
        m_bCellActive = false;
        if (col.m_pEdit) {
            col.m_pEdit->SetNextRow(nextRow);
            col.m_pEdit->CommitText(m_grid.GetValueType(m_nCurrentColumn));
            col.m_pEdit->SetClean(true);
            col.m_pEdit->hide();
        } else if (col.m_pCombo) {
            // A combo cell changes only by the user's choice, never by being passed through.
            const std::wstring text = platform::FromQString(col.m_pCombo->currentText());
            const bool chosen = col.m_pCombo->HasUserChoice();
            col.m_pCombo->setCurrentIndex(-1);
            col.m_pCombo->hide();
            if (chosen)
                SetCell(row, m_nCurrentColumn, text, text != m_strEditStartText, rowChanged);
        } else if (col.m_pButton) {
            col.m_pButton->hide();
        }
    }
    m_grid.RedrawRows(row, row);
}

void GridController::LeaveCell(int nextRow)
{
    EndEdit(nextRow);
    m_bCellActive = false;
    m_nCurrentRow = m_nCurrentColumn = -1;
}

void GridController::CloseCell()
{
    if (m_nCurrentRow < 0 && m_nCurrentColumn < 0)
        return;
    const QWidget* focus = QApplication::focusWidget();
    const bool focusInEditor = m_bCellActive && focus && focus != &m_grid && m_grid.isAncestorOf(focus);
    LeaveCell(m_nCurrentRow);
    if (focusInEditor)
        m_grid.setFocus();
}

void GridController::CancelCell()
{
    if (!m_bCellActive)
        return;
    m_bCellActive = false;
    const int row = m_nCurrentRow;
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(m_nCurrentColumn)];
    if (col.m_pEdit) {
        // Clean first: the focus leaving the box must not store what was typed.
        col.m_pEdit->SetClean(true);
        col.m_pEdit->setText(platform::ToQString(m_strEditStartText));
    } else if (col.m_pCombo) {
        col.m_pCombo->setCurrentIndex(-1);
    }
    m_nCurrentRow = m_nCurrentColumn = -1;
    m_grid.setFocus();
    if (col.m_pEdit)
        col.m_pEdit->hide();
    else if (col.m_pCombo)
        col.m_pCombo->hide();
    m_grid.RedrawRows(row, row);
}

void GridController::SetCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged)
{
    if (row < 0 || column < 0 || column >= m_grid.GetColumnCount())
        return;
    if (m_grid.model()->StoreCell(row, column, text, changed, rowChanged) == GridItemModel::StoreResult::LineAdded) {
        // The new-row line became a row: the new empty line below it is shown. The
        // editor has left the line already (EndEdit, or its own focus-out store), so
        // this scroll ends nothing.
        const bool saved = std::exchange(m_bOwnScroll, true);
        m_grid.EnsureRowVisible(m_grid.GetItemCount() - 1);
        m_bOwnScroll = saved;
        // The strip counts the new row at once.
        m_grid.GetOwnerFrame()->ShowRowPosition(row);
    }
    m_grid.RedrawRows(row, row);
}

int GridController::GetValueType(int column) const
{
    return m_grid.GetValueType(column);
}

QWidget* GridController::GetGridWidget() const
{
    return &m_grid;
}

void GridController::ScrollWithCell(const std::function<void()>& scroll)
{
    m_bOwnScroll = true;
    scroll();
    // The scroll has ended: the open cell's editor follows its cell.
    m_bOwnScroll = false;
    if (m_bCellActive)
        BeginEdit(m_nCurrentRow, m_nCurrentColumn, m_nCurrentRow >= m_grid.GetTopIndex());
}

void GridController::OnScrolled()
{
    if (m_bOwnScroll || !m_bCellActive)
        return;
    const bool focused = FocusEditor() && FocusEditor()->hasFocus();
    LeaveCell(-1);
    if (focused)
        m_grid.setFocus();
}

// ---- The mouse's cells

void GridController::ActivateCell(int row, int column, const QPoint& point)
{
    if (IsReadOnly()) {
        m_grid.GetOwnerFrame()->OnCellSelected(m_nCurrentRow, m_nCurrentColumn);
        return;
    }
    if (row < 0 || column < 0 || column >= m_grid.GetColumnCount())
        return;
    if (m_grid.GetColumns()[static_cast<size_t>(column)].m_nEditorKind == GRID_CHECK_BOX &&
        grid::CheckBoxHitBox(m_grid.GetCellRect(row, column)).contains(point))
        ToggleCheckCell(row, column);
    if (!IsActiveCell(row, column)) {
        EndEdit(row);
        BeginEdit(row, column, true);
    }
}

void GridController::ToggleCheckCell(int row, int column)
{
    const std::wstring text = m_grid.GetItemText(row, column) == L"1" ? L"0" : L"1";
    SetCell(row, column, text, true, true);
}

void GridController::PressButtonCell(int row, int column)
{
    if (!IsActiveCell(row, column)) {
        EndEdit(row);
        BeginEdit(row, column, true);
    }
    if (m_bCellActive)
        platform::SendMessage(this, UM_CELL_BUTTON, static_cast<WPARAM>(column), 0);
}

bool GridController::PressCellByKey(QObject* watched, bool enter)
{
    int row = -1;
    int column = -1;
    if (watched == m_pHiddenEditor && m_bCellActive) {
        row = m_nCurrentRow;
        column = m_nCurrentColumn;
    } else if (watched == &m_grid && !m_bCellActive) {
        row = m_grid.GetCursorRow();
        column = m_grid.GetCursorColumn();
    }
    if (row < 0 || row >= m_grid.GetItemCount() || column < 0 || column >= m_grid.GetColumnCount())
        return false;
    switch (m_grid.GetColumns()[static_cast<size_t>(column)].m_nEditorKind) {
    case GRID_CHECK_BOX:
        if (enter)
            return false;
        ToggleCheckCell(row, column);
        return true;
    case GRID_BUTTON:
        if (enter && !m_grid.GetPolicies().m_bPressButtonsAtOnce)
            return false;
        PressButtonCell(row, column);
        return true;
    default:
        return false;
    }
}

// ---- The keys

bool GridController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && PreTranslateKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QObject::eventFilter(watched, event);
}

bool GridController::PreTranslateKey(QObject* watched, QKeyEvent* event)
{
    if (IsReadOnly())
        return false;
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // The grid itself moves its current row with the page; the view's own paging
        // would move the rows a second time. In an editor the page's scroll closes the
        // cell, and the key has done its part.
        if (watched == &m_grid) {
            PageCurrentRow(event->key() == Qt::Key_PageDown, event->modifiers());
            return true;
        }
        if (event->key() == Qt::Key_PageUp)
            m_grid.PageUp();
        else
            m_grid.PageDown();
        return true;
    case Qt::Key_Delete:
        // In an open edit box Delete deletes a character; elsewhere it deletes the rows.
        if (m_bCellActive && watched == FocusEditor() && qobject_cast<CInlineEdit*>(FocusEditor()))
            return false;
        m_grid.DeleteSelectedRows();
        return true;
    case Qt::Key_Escape:
        if (!m_bCellActive || watched != FocusEditor())
            return false;
        CancelCell();
        return true;
    case Qt::Key_Space:
        return event->modifiers() == Qt::NoModifier && PressCellByKey(watched, false);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (PressCellByKey(watched, true))
            return true;
        // On a row that edits nothing Enter opens the row, when the owner opens rows.
        if ((watched == &m_grid || watched == m_pHiddenEditor) &&
            m_grid.GetOwnerFrame()->OnRowOpened(m_bCellActive ? m_nCurrentRow : m_grid.GetCursorRow()))
            return true;
        // On the grid itself Enter opens the current cell, as F2 does; in an editor it
        // moves on as Tab does.
        if (watched == &m_grid)
            return OpenCursorCell();
        [[fallthrough]];
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool left = event->key() == Qt::Key_Backtab ||
                          (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ShiftModifier));
        // On the grid itself the current cell moves; only an editor takes the pending
        // move, which would otherwise wait for the next editor's first key.
        if (watched == &m_grid) {
            MoveCursor(left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
            return true;
        }
        if (left)
            m_bShiftTabLeftPending = true;
        else
            m_bTabRightPending = true;
        QKeyEvent arrow(QEvent::KeyPress, left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        QCoreApplication::sendEvent(watched, &arrow);
        return true;
    }
    default:
        return false;
    }
}

bool GridController::OnGridKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        MoveCursor(event->key(), modifiers);
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        PageCurrentRow(event->key() == Qt::Key_PageDown, modifiers);
        return true;
    case Qt::Key_A:
        if (modifiers == Qt::ControlModifier && m_grid.GetItemCount() > 0) {
            m_grid.SelectAll();
            return true;
        }
        break;
    case Qt::Key_F2:
        if (modifiers == Qt::NoModifier && OpenCursorCell())
            return true;
        break;
    default:
        break;
    }
    return TypeIntoCursorCell(event);
}

void GridController::MoveCursor(int key, Qt::KeyboardModifiers modifiers)
{
    const int count = m_grid.GetItemCount();
    const int columns = m_grid.GetColumnCount();
    const CPLHeaderCtrl* header = m_grid.horizontalHeader();
    if (count == 0 || columns == 0 || !header)
        return;
    const bool homeOrEnd = key == Qt::Key_Home || key == Qt::Key_End;
    const bool noCursor = m_grid.GetCursorRow() < 0 || m_grid.GetCursorColumn() < 0;
    // Without a current cell an arrow lands on the first cell; Home and End (with Ctrl,
    // the first and last rows) go where they go from there, the first time.
    if (noCursor && !homeOrEnd) {
        m_grid.MoveCursorTo(0, header->logicalIndex(0), modifiers, false);
        OnKeyboardRowMoved(0);
        return;
    }
    int row = noCursor ? 0 : m_grid.GetCursorRow();
    int visual = noCursor ? 0 : header->visualIndex(m_grid.GetCursorColumn());
    const bool control = modifiers & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Up:
        row = std::max(0, row - 1);
        break;
    case Qt::Key_Down:
        row = std::min(count - 1, row + 1);
        break;
    case Qt::Key_Left:
        visual = std::max(0, visual - 1);
        break;
    case Qt::Key_Right:
        visual = std::min(columns - 1, visual + 1);
        break;
    case Qt::Key_Home:
        visual = 0;
        if (control)
            row = 0;
        break;
    case Qt::Key_End:
        visual = columns - 1;
        if (control)
            row = count - 1;
        break;
    default:
        return;
    }
    // Ctrl+Home and Ctrl+End select the row they reach, as the arrows do.
    m_grid.MoveCursorTo(row, header->logicalIndex(visual), homeOrEnd ? modifiers & ~Qt::ControlModifier : modifiers,
                        false);
    OnKeyboardRowMoved(row);
    if (key == Qt::Key_Left || key == Qt::Key_Right || homeOrEnd)
        m_grid.ScrollColumnIntoView(m_grid.GetCursorColumn());
}

void GridController::PageCurrentRow(bool down, Qt::KeyboardModifiers modifiers)
{
    const int count = m_grid.GetItemCount();
    if (count == 0)
        return;
    const int page = m_grid.GetCountPerPage();
    const int from = m_grid.GetCursorRow() >= 0 ? m_grid.GetCursorRow() : m_grid.GetTopIndex();
    if (down)
        m_grid.PageDown();
    else
        m_grid.PageUp();
    const int row = std::clamp(from + (down ? page : -page), 0, count - 1);
    m_grid.MoveCursorTo(row, std::max(0, m_grid.GetCursorColumn()), modifiers & Qt::ShiftModifier, false);
    OnKeyboardRowMoved(row);
}

void GridController::OnKeyboardRowMoved(int row)
{
    m_grid.EnsureRowVisible(row);
    m_grid.GetOwnerFrame()->ShowRowPosition(row);
}

bool GridController::OpenCursorCell()
{
    const int row = m_grid.GetCursorRow();
    const int column = m_grid.GetCursorColumn();
    if (IsReadOnly() || m_bCellActive || row < 0 || column < 0 || row >= m_grid.GetItemCount() ||
        column >= m_grid.GetColumnCount())
        return false;
    m_grid.EnsureRowVisible(row);
    m_grid.ScrollColumnIntoView(column);
    BeginEdit(row, column, true);
    return m_bCellActive;
}

bool GridController::TypeIntoCursorCell(QKeyEvent* event)
{
    // A character typed on the grid, not a command key.
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int column = m_grid.GetCursorColumn();
    if (column < 0 || column >= m_grid.GetColumnCount())
        return false;
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(column)];
    if (!col.m_pEdit && !col.m_pCombo)
        return false;
    if (!OpenCursorCell())
        return false;
    // The character replaces the cell's text, through the editor's own checks.
    SelectOpenCellText();
    if (col.m_pEdit)
        col.m_pEdit->BeginTypingOver();
    if (QWidget* editor = FocusEditor()) {
        QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text);
        QCoreApplication::sendEvent(editor, &typed);
    }
    return true;
}

// ---- The editors' messages

LRESULT GridController::OnMessage(UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case UM_CELL_LEFT:
        OnCellMove(grid::CellMove::Left);
        return 0;
    case UM_CELL_RIGHT:
        OnCellMove(grid::CellMove::Right);
        return 0;
    case UM_CELL_UP:
        OnCellMove(grid::CellMove::Up);
        return 0;
    case UM_CELL_DOWN:
        return OnCellMove(grid::CellMove::Down) ? 1 : 0;
    case UM_CELL_BUTTON: {
        const LRESULT result =
            platform::SendMessage(m_grid.GetOwnerFrame(), UM_CELL_BUTTON, m_nCurrentColumn, m_nCurrentRow);
        // The press gave the focus to the grid: the button's cell takes it back, so the
        // next arrow key moves the cell.
        if (m_bCellActive && !FocusEditor() && m_pHiddenEditor)
            m_pHiddenEditor->setFocus();
        return result;
    }
    default:
        return 0;
    }
}

bool GridController::OnCellMove(grid::CellMove move)
{
    if (m_nCurrentColumn < 0)
        return false;
    const int from = m_nCurrentRow;
    const int column = m_nCurrentColumn;
    const int lines = m_grid.GetItemCount();
    // Down from the new-row line, and on past its last cell, lead to the line that
    // storing the row makes: the fresh new-row line below it.
    const bool fromNewRowLine = m_grid.HasNewRowLine() && from == lines - 1;
    const grid::CellTarget target =
        grid::NavigateCell(move, from, column, lines + (fromNewRowLine ? 1 : 0), m_grid.GetColumnCount());
    if (!target.moves)
        return false;
    EndEdit(target.row);
    if (target.row >= m_grid.GetItemCount()) {
        // Nothing was stored (the line was empty, or the table refused the row, which the
        // model has said): the editor stays where it was, with the texts typed.
        BeginEdit(from, column, true);
        SelectOpenCellText();
        return false;
    }
    if (move == grid::CellMove::Right && target.wrapped)
        m_grid.EnsureRowVisible(from);
    m_grid.EnsureRowVisible(target.row);
    BeginEdit(target.row, target.column, true);
    if (move == grid::CellMove::Left || move == grid::CellMove::Right)
        m_grid.ScrollColumnIntoView(target.column);
    SelectOpenCellText();
    return true;
}

void GridController::SelectOpenCellText()
{
    // Selected from the end back to the start, so that a text wider than its cell shows
    // its beginning.
    if (auto* edit = qobject_cast<QLineEdit*>(FocusEditor())) {
        const auto length = static_cast<int>(edit->text().size());
        edit->setSelection(length, -length);
    }
}
