#pragma once
// The rows of one datasheet as its views see them: the document's one row source, shared
// by the grids of all its windows, and a Qt table model that a plain QTableView drives
// as well. It reads each painted cell from the datasheet model and writes through it,
// and tells every view what changed: lines counted or loaded, rows inserted or removed
// (Qt's row signals), a row's cells stored, the rows put in a new order by a sort or a
// reload (Qt's layout signals). It holds no view: each view listens and paints again what
// it shows.
#include "document/datasheet/cdataaccess.h"
#include "document/grid/griditemmodel.h"

#include <QPointer>

#include <optional>
#include <string>
#include <vector>

class CDataInterface;

class DatasheetRows : public GridItemModel {
    Q_OBJECT
public:
    // The rows of the bridge's model; they follow the line count the bridge tells from now on.
    explicit DatasheetRows(CDataInterface& bridge);

    std::wstring CellText(int row, int column) const override;
    // A cell an edit may change (CDataAccess::IsCellEditable) is editable.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Through the model, which writes nothing for a cell whose text the user did not
    // change; a row inserted from the new-row line adds a line.
    StoreResult StoreCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged) override;
    // The new-row line is no row of the record set: it is never deleted. The rows go
    // together or not at all; the lines of the rows deleted are removed where they were.
    int DeleteRows(const std::vector<int>& rows) override;
    // Rows of the record set only: false for a range that reaches the new-row line, or
    // when the rows were not deleted.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    // Through the bridge, by the model's column name (a header text may be cut short):
    // the rows are read again in the new order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int UndoRowEdit() override;
    bool HasNewRowLine() const override;

    void BeginViewportRead() override;
    void EndViewportRead() override;

    // A table's rows are known by their rowids; a view's and a query's by their places.
    long long LineKey(int line) const override;
    int FindKeyLine(long long key, int from) const override;
    bool LinesLoading() const override;

    // Every grid over the rows stores the text typed in its open cell.
    void CloseOpenCells();
    // The rows (and the columns, when they changed) read again from the file: every grid
    // over them keeps its top row and current row where they still are.
    void Reload();

signals:
    // A reload found other columns: the model's columns are the new ones, and the owners of
    // the grids give their grids the new columns.
    void ColumnsChanged();

protected:
    QString DisplayText(int row, int column) const override;

private:
    CDataAccess* Model() const;
    // The line count the bridge tells; held while the rows change their order.
    void FollowLineCount(int count);
    // The lines of the rows deleted (given from the highest down) go run by run of
    // adjacent rows, the highest run first, so that the runs still to go keep their lines.
    void RemoveDeletedLines(const std::vector<int>& rows);
    // The model's row that a line shows while deleted lines are still being told.
    int RowOfLine(int line) const;

    // A sort or a reload reads the rows again in another order: the views hear of it
    // (layoutAboutToBeChanged, layoutChanged), their persistent indexes go with their rows
    // by key, and the line count told meanwhile takes effect once the order is told.
    void BeginNewOrder();
    void EndNewOrder();
    struct PersistentPlace {
        QModelIndex m_index;
        long long m_nKey = 0;
        bool m_bNewRowLine = false;
    };
    // Each key's first line from `from` on, before `lines`; -1 when none. One walk over
    // the rows for every key.
    std::vector<int> FindKeyLines(const std::vector<long long>& keys, int from, int lines) const;

    QPointer<CDataInterface> m_pBridge; // null once the bridge is gone
    std::optional<CDataAccess::ViewportRead> m_read;
    int m_nReadDepth = 0; // a viewport read inside another one shares it
    bool m_bNewOrder = false;
    int m_nHeldLines = -1; // the line count told while the order changes; -1 none
    std::vector<PersistentPlace> m_arrPersistent;
    std::vector<int> m_arrUntoldLines; // deleted lines not yet removed from the views, ascending
};
