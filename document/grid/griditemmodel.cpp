/*
 * Supplies the default behaviour of the grid's table model. The table is flat, with m_nLines rows
 * by m_nColumns columns, and subclasses give each cell's text through CellText, which is converted
 * to a QString for Qt. Header titles come from m_arrTitles. Edits pass from setData to StoreCell,
 * which refuses by default, so the base rows stay read-only. Every change to the line or column
 * count is wrapped in Qt's begin/end insert or remove calls, so attached views stay in step with
 * the counts.
 */
#include "document/grid/griditemmodel.h"

#include "platform/utf16.h"

#include <algorithm>

GridItemModel::GridItemModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int GridItemModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows; a valid parent is a cell, which has no children, so the
    // model stays flat.
    return parent.isValid() ? 0 : m_nLines;
}

int GridItemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_nColumns;
}

QVariant GridItemModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int column = index.column();
    // Any role other than display or edit gets an empty QVariant, and so does an index past the
    // current counts, such as one left over after the lines shrank.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !index.isValid() || row >= m_nLines ||
        column >= m_nColumns)
        return QVariant();
    return DisplayText(row, column);
}

QString GridItemModel::DisplayText(int row, int column) const
{
    return platform::ToQString(CellText(row, column));
}

QVariant GridItemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= static_cast<int>(m_arrTitles.size()))
        return QVariant();
    return platform::ToQString(m_arrTitles[static_cast<size_t>(section)]);
}

Qt::ItemFlags GridItemModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridItemModel::CreateColumns(const std::vector<std::wstring>& titles)
{
    // With the same titles nothing is signalled, so a second grid over these rows keeps the
    // columns and the views' column state.
    if (titles == m_arrTitles)
        return;
    // The old columns go before the new ones come in. For example, 3 columns replaced by 5 remove
    // columns 0..2, then insert 0..4.
    if (m_nColumns > 0) {
        beginRemoveColumns(QModelIndex(), 0, m_nColumns - 1);
        m_arrTitles.clear();
        m_nColumns = 0;
        endRemoveColumns();
    }
    const int count = static_cast<int>(titles.size());
    // Empty titles leave the model with no columns at all.
    if (count == 0)
        return;
    beginInsertColumns(QModelIndex(), 0, count - 1);
    m_arrTitles = titles;
    m_nColumns = count;
    endInsertColumns();
}

bool GridItemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The check goes through flags(), which subclasses may override; the base flags never include
    // ItemIsEditable, so the base refuses here.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    // Both Stored and LineAdded count as success.
    return StoreCell(index.row(), index.column(), platform::FromQString(value.toString()), true, true) !=
           StoreResult::Refused;
}

GridItemModel::StoreResult GridItemModel::StoreCell(int, int, const std::wstring&, bool, bool)
{
    return StoreResult::Refused;
}

int GridItemModel::DeleteRows(const std::vector<int>&)
{
    return 0;
}

int GridItemModel::FindKeyLine(long long key, int from) const
{
    // The default key is the line itself. Key 7 with from 5 over 10 lines gives 7; with from 8 it
    // gives -1.
    return key >= from && key < m_nLines ? static_cast<int>(key) : -1;
}

void GridItemModel::SetLineCount(int count)
{
    count = std::max(0, count);
    if (count > m_nLines) {
        beginInsertRows(QModelIndex(), m_nLines, count - 1);
        m_nLines = count;
        endInsertRows();
    } else if (count < m_nLines) {
        beginRemoveRows(QModelIndex(), count, m_nLines - 1);
        m_nLines = count;
        endRemoveRows();
    }
}

void GridItemModel::RefreshLines(int first, int last)
{
    // The range is clamped to existing lines: first -3 and last 99 over 10 lines signal 0..9. An
    // empty range, or no columns, signals nothing.
    first = std::max(0, first);
    last = std::min(last, m_nLines - 1);
    if (first > last || m_nColumns == 0)
        return;
    emit dataChanged(index(first, 0), index(last, m_nColumns - 1), {Qt::DisplayRole});
}
