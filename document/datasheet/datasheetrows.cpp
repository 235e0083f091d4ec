/*
 * Serves the grids' cells from the bridge's datasheet model and keeps the views' line count and
 * persistent indexes in step with the model as cells are stored, rows deleted, and rows sorted or
 * reloaded. Requests come in from the views (flags, StoreCell, DeleteRows, sort) and the line
 * count from the bridge's LineCountChanged signal. The model is reached through Model(), which
 * gives null once the bridge is gone or has let its model go. Deleted lines are told run by run
 * through m_arrUntoldLines, which RowOfLine reads in the meantime. Sorts and reloads are bracketed
 * by BeginNewOrder and EndNewOrder, which come in pairs and hold back any line count told between
 * them.
 */
#include "document/datasheet/datasheetrows.h"

#include "data/constants.h"
#include "data/rowloader.h"
#include "document/datasheet/cdatainterface.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

DatasheetRows::DatasheetRows(CDataInterface& bridge)
    : m_pBridge(&bridge)
{
    // The bridge tells the count from UpdateItemCount; FollowLineCount decides whether it takes
    // effect now or after an order change.
    connect(&bridge, &CDataInterface::LineCountChanged, this, &DatasheetRows::FollowLineCount);
}

CDataAccess* DatasheetRows::Model() const
{
    return m_pBridge ? m_pBridge->m_pDataAccess : nullptr;
}

void DatasheetRows::FollowLineCount(int count)
{
    // Between BeginNewOrder and EndNewOrder a new count would change the lines in the middle of
    // the views' layout change, so it is kept in m_nHeldLines and applied by EndNewOrder.
    if (m_bNewOrder)
        m_nHeldLines = count;
    else
        SetLineCount(count);
}

int DatasheetRows::RowOfLine(int line) const
{
    if (m_arrUntoldLines.empty())
        return line;
    return line - static_cast<int>(std::lower_bound(m_arrUntoldLines.begin(), m_arrUntoldLines.end(), line) -
                                   m_arrUntoldLines.begin());
}

QString DatasheetRows::DisplayText(int row, int column) const
{
    // Straight from the model's row buffer into the QString.
    CDataAccess* data = Model();
    // A missing model or a null text from the model shows as an empty string.
    const wchar_t* text = data ? data->GetCellText(RowOfLine(row), column) : nullptr;
    return text ? QString::fromWCharArray(text) : QString();
}

std::wstring DatasheetRows::CellText(int row, int column) const
{
    CDataAccess* data = Model();
    // Lines outside the current count, and a missing model, read as an empty text.
    if (!data || row < 0 || row >= m_nLines)
        return std::wstring();
    const wchar_t* text = data->GetCellText(RowOfLine(row), column);
    return text ? std::wstring(text) : std::wstring();
}

Qt::ItemFlags DatasheetRows::flags(const QModelIndex& index) const
{
    const Qt::ItemFlags flags = GridItemModel::flags(index);
    CDataAccess* data = Model();
    // Lines past the count are never editable; otherwise the line is mapped to its model row
    // before the model is asked.
    const bool editable = index.isValid() && index.row() < m_nLines && data &&
                          data->IsCellEditable(RowOfLine(index.row()), index.column());
    return editable ? flags | Qt::ItemIsEditable : flags;
}

GridItemModel::StoreResult DatasheetRows::StoreCell(int row, int column, const std::wstring& text, bool changed,
                                                    bool rowChanged)
{
    CDataAccess* data = Model();
    if (!data)
        return StoreResult::Refused;
    // Worked out before the model is written, because the write may change the record count that
    // HasNewRowLine compares the line count with.
    const bool newRowLine = HasNewRowLine() && row == m_nLines - 1;
    // Unchanged text is not written: KeepCell gets only the row and whether the row changed.
    const int result = changed ? data->SetCellValue(row, column, text, rowChanged) : data->KeepCell(row, rowChanged);
    if (result == CELL_REFUSED)
        return StoreResult::Refused;
    // Only a stored cell or an inserted row repaints its line; a refused store has already
    // returned.
    if (result == CELL_STORED || result == CELL_ROW_INSERTED)
        RefreshLines(row, row);
    if (!newRowLine || result != CELL_ROW_INSERTED)
        return StoreResult::Stored;
    SetLineCount(m_nLines + 1);
    return StoreResult::LineAdded;
}

int DatasheetRows::DeleteRows(const std::vector<int>& rows)
{
    CDataAccess* data = Model();
    if (!data)
        return 0;
    // Rows at or past the record count, such as the new-row line, are dropped; the rest keep the
    // order given.
    const int records = data->GetRecordCount();
    std::vector<int> recordRows;
    for (int row : rows)
        if (row < records)
            recordRows.push_back(row);
    if (recordRows.empty())
        return 0;
    // The views hear of the change before the model's rows go.
    emit RowsAboutToChange();
    const int deleted = data->DeleteRows(recordRows);
    // When nothing was deleted, every line stays as it is.
    if (deleted > 0)
        RemoveDeletedLines(recordRows);
    return deleted;
}

bool DatasheetRows::removeRows(int row, int count, const QModelIndex& parent)
{
    CDataAccess* data = Model();
    // The bound is the record count, not the line count, so a range that reaches the new-row line
    // is refused.
    if (parent.isValid() || !data || row < 0 || count <= 0 || row + count > data->GetRecordCount())
        return false;
    std::vector<int> rows;
    // Listed from the highest row down, the order RemoveDeletedLines needs: row 4 with count 3
    // gives {6, 5, 4}.
    for (int line = row + count - 1; line >= row; --line)
        rows.push_back(line);
    // A partial deletion reports false.
    return DeleteRows(rows) == count;
}

void DatasheetRows::RemoveDeletedLines(const std::vector<int>& rows)
{
    // The record set has let the rows go already; until a run's removal is told, its lines
    // stay, and the lines below them show the rows they showed before.
    m_arrUntoldLines.assign(rows.rbegin(), rows.rend());
    for (size_t high = 0; high < rows.size();) {
        size_t low = high;
        while (low + 1 < rows.size() && rows[low + 1] == rows[low] - 1)
            ++low;
        beginRemoveRows(QModelIndex(), rows[low], rows[high]);
        // The run leaves the untold list, and the count drops, between beginRemoveRows and
        // endRemoveRows, so the views see the old lines before that pair and the new ones after
        // it.
        m_arrUntoldLines.resize(m_arrUntoldLines.size() - (low - high + 1));
        m_nLines -= rows[high] - rows[low] + 1;
        endRemoveRows();
        high = low + 1;
    }
}

void DatasheetRows::sort(int column, Qt::SortOrder order)
{
    CDataAccess* data = Model();
    // A column outside the grid's columns is ignored and no signal goes out.
    if (!data || column < 0 || column >= m_nColumns)
        return;
    const bool ascending = order == Qt::AscendingOrder;
    emit RowsAboutToChange();
    BeginNewOrder();
    // The model's direction codes go to the bridge, not Qt's sort order.
    const bool sorted = m_pBridge->Sort(data->GetColumnName(column), ascending ? SORT_ASCENDING : SORT_DESCENDING);
    EndNewOrder();
    // Sorted goes out only when the bridge reports success; the layout signals go out either way.
    if (sorted)
        emit Sorted(column, ascending);
}

void DatasheetRows::BeginNewOrder()
{
    // The hint tells the views that only rows move and the columns stay.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_bNewOrder = true;
    // -1 marks that no line count has been told yet during this change.
    m_nHeldLines = -1;
    m_arrPersistent.clear();
    const bool newRowLine = HasNewRowLine();
    for (const QModelIndex& index : persistentIndexList()) {
        PersistentPlace place;
        place.m_index = index;
        // The new-row line has no key, so it is flagged, and EndNewOrder puts it back on the last
        // line if there is one.
        place.m_bNewRowLine = newRowLine && index.row() == m_nLines - 1;
        place.m_nKey = place.m_bNewRowLine ? 0 : LineKey(index.row());
        m_arrPersistent.push_back(place);
    }
}

void DatasheetRows::EndNewOrder()
{
    m_bNewOrder = false;
    const int lines = m_nHeldLines >= 0 ? m_nHeldLines : m_nLines;
    // Until the line count is told, a line beyond the lines before is none.
    const int kept = std::min(lines, m_nLines);
    CDataAccess* data = Model();
    // The new order has a new-row line only if loading has ended and the count includes it, for
    // example 20 records on 21 lines.
    const bool newRowLine = data && data->IsLoadEnded() && lines == data->GetRecordCount() + 1;
    std::vector<long long> keys;
    for (const PersistentPlace& place : m_arrPersistent)
        keys.push_back(place.m_nKey);
    const std::vector<int> found = FindKeyLines(keys, 0, kept);
    QModelIndexList from;
    QModelIndexList to;
    for (size_t i = 0; i < m_arrPersistent.size(); ++i) {
        const PersistentPlace& place = m_arrPersistent[i];
        // An index on the new-row line goes to the new last line, or becomes invalid when there is
        // none; any other index follows its key, or becomes invalid when its row is not found.
        const int line = place.m_bNewRowLine ? (newRowLine ? lines - 1 : -1) : found[i];
        from.append(place.m_index);
        to.append(line >= 0 && line < kept ? index(line, place.m_index.column()) : QModelIndex());
    }
    m_arrPersistent.clear();
    // The indexes are moved before layoutChanged, so the views read their new places when they lay
    // themselves out again.
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    // The held count takes effect only once the views have the new order, and exchange leaves -1
    // for the next change.
    if (m_nHeldLines >= 0)
        SetLineCount(std::exchange(m_nHeldLines, -1));
}

std::vector<int> DatasheetRows::FindKeyLines(const std::vector<long long>& keys, int from, int lines) const
{
    std::vector<int> found(keys.size(), -1);
    CDataAccess* data = Model();
    if (keys.empty() || !data || !data->m_pRecSet)
        return found;
    // Only the lines of rows: the new-row line holds no row.
    const int rows = std::min(lines, data->GetRecordCount());
    if (data->m_pRecSet->m_bOffsetMode) {
        for (size_t i = 0; i < keys.size(); ++i)
            found[i] = keys[i] >= from && keys[i] < rows ? static_cast<int>(keys[i]) : -1;
        return found;
    }
    // The rowid list is read only while g_csRowIds is held.
    std::lock_guard lock(g_csRowIds);
    const RowIdList& rowIds = data->m_pRecSet->m_arrRowIds;
    // The walk stops at the rowids listed, even when more rows are counted.
    const int listed = std::min(rows, static_cast<int>(rowIds.size()));
    // A single key is found by a plain scan, without building the map.
    if (keys.size() == 1) {
        for (int line = std::max(0, from); line < listed; ++line)
            if (rowIds[static_cast<size_t>(line)] == keys.front())
                return {line};
        return found;
    }
    // One walk over the rowids for every key.
    std::unordered_multimap<long long, size_t> wanted;
    for (size_t i = 0; i < keys.size(); ++i)
        wanted.emplace(keys[i], i);
    // A key leaves the map once found, so only its first line from `from` counts and the walk ends
    // when every key is found; equal keys all get the same line.
    for (int line = std::max(0, from); line < listed && !wanted.empty(); ++line) {
        const auto [first, last] = wanted.equal_range(rowIds[static_cast<size_t>(line)]);
        for (auto it = first; it != last; ++it)
            found[it->second] = line;
        wanted.erase(first, last);
    }
    return found;
}

int DatasheetRows::UndoRowEdit()
{
    CDataAccess* data = Model();
    // The model says which row its undo restored; that line is repainted and the row returned, -1
    // without a model.
    const int row = data ? data->UndoRowEdit() : -1;
    RefreshLines(row, row);
    return row;
}

bool DatasheetRows::HasNewRowLine() const
{
    CDataAccess* data = Model();
    return data && data->IsLoadEnded() && m_nLines == data->GetRecordCount() + 1;
}

void DatasheetRows::BeginViewportRead()
{
    // Only the outermost call opens the model's viewport read; nested calls share it, and the
    // EndViewportRead that brings the depth back to zero closes it.
    if (m_nReadDepth++ == 0)
        m_read.emplace(Model());
}

void DatasheetRows::EndViewportRead()
{
    if (--m_nReadDepth == 0)
        m_read.reset();
}

long long DatasheetRows::LineKey(int line) const
{
    CDataAccess* data = Model();
    // Offset-mode sets, and lines past the record count such as the new-row line, are keyed by
    // their line number.
    if (!data || !data->m_pRecSet || data->m_pRecSet->m_bOffsetMode || line < 0 || line >= data->GetRecordCount())
        return line;
    return data->m_pRecSet->GetRowId(line);
}

int DatasheetRows::FindKeyLine(long long key, int from) const
{
    // The search covers every current line.
    return FindKeyLines({key}, from, m_nLines).front();
}

bool DatasheetRows::LinesLoading() const
{
    // True while there is a model but no new-row line yet; that line appears only once loading has
    // ended and the count includes it.
    return Model() && !HasNewRowLine();
}

void DatasheetRows::CloseOpenCells()
{
    emit RowsAboutToChange();
}

void DatasheetRows::Reload()
{
    CDataAccess* data = Model();
    if (!data || !data->m_bOpen)
        return;
    // Open cells are stored first, so their typed text reaches the model before it reads the rows
    // again.
    CloseOpenCells();
    emit RowsAboutToReload();
    // The reload runs inside an order change, so persistent indexes follow their rows by key
    // through it.
    BeginNewOrder();
    const bool columnsChanged = data->Reload();
    EndNewOrder();
    if (columnsChanged) {
        std::vector<std::wstring> titles;
        // The new columns are taken from the record set's field count after the reload.
        for (int column = 0; column < data->m_pRecSet->m_nFields; ++column)
            titles.push_back(data->GetColumnName(column));
        CreateColumns(titles);
        emit ColumnsChanged();
    }
    if (m_pBridge)
        m_pBridge->UpdateItemCount();
    // Every line is repainted, since a line at an unchanged place may show new values.
    RefreshLines(0, m_nLines - 1);
    emit RowsReloaded();
}
