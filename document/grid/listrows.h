#pragma once
// The texts of a list-mode grid, held by the grid itself: the schema designers, the
// recent-file tab, the PRAGMA windows.
#include "document/grid/griditemmodel.h"

#include <string>
#include <vector>

class ListRows : public GridItemModel {
    Q_OBJECT
public:
    using GridItemModel::GridItemModel;

    std::wstring CellText(int row, int column) const override;
    // Every cell takes a text.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    StoreResult StoreCell(int row, int column, const std::wstring& text, bool changed, bool rowChanged) override;
    // Each line deleted is told (LineDeleted) before the next one goes.
    int DeleteRows(const std::vector<int>& rows) override;
    // By the texts' UTF-16 code units, stable; the lines move, and the views' selections
    // with them.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The owner's lines: a line inserted at row (at the end when out of range) with its
    // first text, a cell's text, a line removed, every line removed.
    int InsertLine(int row, const std::wstring& text);
    void SetText(int row, int column, const std::wstring& text);
    void RemoveLine(int row);
    void RemoveAll();

    const std::wstring& Text(int row, int column) const;
    // Puts the lines in a new order: line i becomes the line that was order[i].
    void Reorder(const std::vector<int>& order);

signals:
    // A line deleted by DeleteRows; the grid tells its owner.
    void LineDeleted(int row);
    // Inside a reorder, before the views paint again: line i became line newRowOf[i], so
    // that a grid's selection and current cell go with their lines.
    void LinesReordered(const std::vector<int>& newRowOf);

private:
    std::vector<std::vector<std::wstring>> m_arrTexts;
};
