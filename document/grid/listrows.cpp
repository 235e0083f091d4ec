/*
 * Holds a list-mode grid's texts in m_arrTexts, one vector of strings per line, and keeps m_nLines
 * equal to its size. The owner builds the lines through InsertLine, SetText, RemoveLine and
 * RemoveAll, each wrapped in Qt's row notifications. Views edit through setData, then StoreCell,
 * then SetText. The grid deletes through DeleteRows and sorts through sort, and sort passes its
 * order to Reorder, which moves the texts and the views' persistent indexes together.
 */
#include "document/grid/listrows.h"

#include "platform/utf16.h"

#include <algorithm>

std::wstring ListRows::CellText(int row, int column) const
{
    return Text(row, column);
}

Qt::ItemFlags ListRows::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = GridItemModel::flags(index);
    // Any valid cell becomes editable, so setData's check in the base model passes for these rows.
    return index.isValid() ? flags | Qt::ItemIsEditable : flags;
}

GridItemModel::StoreResult ListRows::StoreCell(int row, int column, const std::wstring& text, bool changed, bool)
{
    // Text the user left unchanged is not written, but the result is still Stored.
    if (changed)
        SetText(row, column, text);
    return StoreResult::Stored;
}

int ListRows::DeleteRows(const std::vector<int>& rows)
{
    // The rows come from the highest down, so removing one does not shift the rows still to be
    // removed.
    for (int row : rows) {
        RemoveLine(row);
        emit LineDeleted(row);
    }
    return static_cast<int>(rows.size());
}

void ListRows::sort(int column, Qt::SortOrder order)
{
    const bool ascending = order == Qt::AscendingOrder;
    const int count = static_cast<int>(m_arrTexts.size());
    // Sorting starts from the identity order. Descending swaps the arguments rather than reversing
    // the result, so equal texts keep their previous order either way.
    std::vector<int> lines(count);
    for (int i = 0; i < count; ++i)
        lines[i] = i;
    std::stable_sort(lines.begin(), lines.end(), [&](int a, int b) {
        const std::u16string ta = platform::ToUtf16(Text(a, column));
        const std::u16string tb = platform::ToUtf16(Text(b, column));
        return ascending ? ta < tb : tb < ta;
    });
    // lines[i] is the old line that becomes line i, the form that Reorder takes.
    Reorder(lines);
    emit Sorted(column, ascending);
}

int ListRows::InsertLine(int row, const std::wstring& text)
{
    // Any row out of range appends: with 4 lines, row -1 or row 9 inserts at 4.
    if (row < 0 || row > m_nLines)
        row = m_nLines;
    beginInsertRows(QModelIndex(), row, row);
    // Each new line gets at least one cell, so line[0] exists even with no columns.
    std::vector<std::wstring> line(std::max(1, m_nColumns));
    line[0] = text;
    m_arrTexts.insert(m_arrTexts.begin() + row, std::move(line));
    ++m_nLines;
    endInsertRows();
    return row;
}

void ListRows::SetText(int row, int column, const std::wstring& text)
{
    if (row < 0 || row >= static_cast<int>(m_arrTexts.size()) || column < 0)
        return;
    auto& line = m_arrTexts[row];
    // A column past the line's end grows the line. A column at or past m_nColumns is kept but not
    // signalled, as no view shows it.
    if (column >= static_cast<int>(line.size()))
        line.resize(column + 1);
    line[column] = text;
    if (column < m_nColumns)
        emit dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

const std::wstring& ListRows::Text(int row, int column) const
{
    // A static empty string lets the returned reference stay valid for cells outside the lines.
    static const std::wstring empty;
    if (row < 0 || row >= static_cast<int>(m_arrTexts.size()))
        return empty;
    const auto& line = m_arrTexts[row];
    return column >= 0 && column < static_cast<int>(line.size()) ? line[column] : empty;
}

void ListRows::RemoveLine(int row)
{
    if (row < 0 || row >= static_cast<int>(m_arrTexts.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_arrTexts.erase(m_arrTexts.begin() + row);
    --m_nLines;
    endRemoveRows();
}

void ListRows::RemoveAll()
{
    if (m_nLines == 0)
        return;
    beginRemoveRows(QModelIndex(), 0, m_nLines - 1);
    m_arrTexts.clear();
    m_nLines = 0;
    endRemoveRows();
}

void ListRows::Reorder(const std::vector<int>& order)
{
    // An order whose size differs from the line count is ignored.
    if (order.size() != m_arrTexts.size())
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // newRowOf inverts order. For example, order {2,0,1} gives newRowOf[2]=0, newRowOf[0]=1 and
    // newRowOf[1]=2.
    std::vector<int> newRowOf(order.size());
    std::vector<std::vector<std::wstring>> texts(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        texts[i] = std::move(m_arrTexts[order[i]]);
        newRowOf[order[i]] = static_cast<int>(i);
    }
    m_arrTexts = std::move(texts);
    // Emitted after the texts have moved, but before the persistent indexes follow and before
    // layoutChanged lets views paint.
    emit LinesReordered(newRowOf);
    // Each persistent index, such as a selection or the current cell, moves to its line's new row
    // in the same column.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    for (const QModelIndex& index : before)
        after.append(this->index(newRowOf[index.row()], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
