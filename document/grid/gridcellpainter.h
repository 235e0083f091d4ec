#pragma once
// The grid's painter: it paints every cell whole, as the grid and its frame say a cell
// looks: the stripe of its row framed in the border colour, the highlight of a selected
// row, a check box, a "..." button or the text, and the dotted frame of the keyboard's
// current cell. The open cell shows its content only; its editor covers it. It also
// measures the width a cell's content needs.
#include <QFont>
#include <QStyledItemDelegate>

class CListCtrlCombo;

class GridCellPainter : public QStyledItemDelegate {
public:
    explicit GridCellPainter(CListCtrlCombo& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width a cell's content needs: its text in the cell font with the margins, a
    // check box or a browse button.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // What the text drawing needs of the painter's font, measured once per font.
    struct FontMeasures {
        int maxCharWidth = 0; // the widest character
        qreal lineHeight = 0; // a laid-out line: leading above, ascent and descent
        qreal baselineFromTop = 0;
    };
    const FontMeasures& Measures(QPainter* painter) const;
    void PaintText(QPainter* painter, const QRect& rect, const QString& text, int textFormat) const;

    CListCtrlCombo& m_grid;
    mutable QFont m_fontMeasured;
    mutable FontMeasures m_measures;
};
