#pragma once
// The rows behind a grid: a Qt table model that any view may drive. A row source only
// tells what changed (lines inserted or removed, cells changed, the rows reordered, about
// to change and sorted): it knows no grid, so any number of grids, or a plain QTableView,
// may show it. A row source gives a cell's text; every other operation has a default here
// (read-only rows that cannot be deleted, sorted or undone). A list-mode grid holds its
// own texts (ListRows: the schema designers, the recent-file tab, PRAGMA windows); the
// rows of a datasheet come from the datasheet model, shared by every window on it.
#include <QAbstractTableModel>

#include <string>
#include <vector>

class GridItemModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridItemModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The cell's text for display and edit.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An edit of a cell that flags() calls editable, stored as a whole edit (StoreCell,
    // changed and leaving its row); true when the cell holds the text now.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // The list columns with their titles; a second grid over the same rows finds them
    // there. Other titles (the rows' columns changed) replace them all.
    void CreateColumns(const std::vector<std::wstring>& titles);

    // The line count grows by appending lines and shrinks by dropping the last ones.
    void SetLineCount(int count);
    int LineCount() const { return m_nLines; }

    // The cells of these lines changed: every view paints them again.
    void RefreshLines(int first, int last);

    // A cell's text; "" outside the lines.
    virtual std::wstring CellText(int row, int column) const = 0;

    // What a store of a cell did.
    enum class StoreResult {
        Refused,   // nothing stored (said to the user where it failed)
        Stored,    // the cell holds the text, written or as it was
        LineAdded, // the new-row line became a row, and a new one was added below it
    };
    // Stores an edited cell. changed: the user changed the text since its editor opened,
    // or the store is a check-box toggle; an unchanged cell is not written, but leaving
    // its row (rowChanged) still ends what the row waits for. Refused by default.
    virtual StoreResult StoreCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged);
    // Deletes the rows, given from the highest down, as far as they can be deleted; the
    // number deleted, 0 by default. Each line deleted is removed from the lines.
    virtual int DeleteRows(const std::vector<int>& rows);
    // Writes back the row under edit; its line, -1 (the default) when nothing was undone.
    virtual int UndoRowEdit() { return -1; }
    // Loading has ended and the last line is the new-row line; none by default.
    virtual bool HasNewRowLine() const { return false; }

    // What a grid keeps across a reload of the rows (RowsAboutToReload, RowsReloaded): the
    // key of the row on a line, the line itself unless the rows know their rows by more.
    virtual long long LineKey(int line) const { return line; }
    // The line, from `from` on, that shows the row of the key; -1 when none does yet.
    virtual int FindKeyLine(long long key, int from) const;
    // True while lines are still to come: the rows still load.
    virtual bool LinesLoading() const { return false; }

    // The rows read while painting one viewport, or sizing a column to it, share one read.
    virtual void BeginViewportRead() {}
    virtual void EndViewportRead() {}
    class ViewportScope {
    public:
        explicit ViewportScope(GridItemModel& rows)
            : m_rows(rows)
        {
            m_rows.BeginViewportRead();
        }
        ~ViewportScope() { m_rows.EndViewportRead(); }
        ViewportScope(const ViewportScope&) = delete;
        ViewportScope& operator=(const ViewportScope&) = delete;

    private:
        GridItemModel& m_rows;
    };

signals:
    // The rows are about to be deleted or put in another order: every grid over them
    // closes its open cell first, so that what it holds goes to the row it was typed in.
    void RowsAboutToChange();
    // The rows were sorted by the column (sort()): every grid marks that column.
    void Sorted(int column, bool ascending);
    // The rows are about to be read again (what the file holds changed): every grid notes
    // the rows it shows, by their keys, after its open cell was stored (RowsAboutToChange).
    void RowsAboutToReload();
    // The rows were read again: every grid shows the rows it noted where they are now.
    void RowsReloaded();

protected:
    // The text Qt paints; the cell's text unless the rows have a faster way to it.
    virtual QString DisplayText(int row, int column) const;

    std::vector<std::wstring> m_arrTitles;
    int m_nColumns = 0;
    int m_nLines = 0;
};
