#include "document/grid/gridcellpainter.h"

#include "data/settings.h"
#include "document/grid/clistctrlcombo.h"
#include "document/grid/clistframe.h"
#include "document/grid/cplheaderctrl.h"
#include "document/grid/gridcontroller.h"
#include "document/grid/gridgeometry.h"
#include "platform/utf16.h"

#include <QPainter>

#include <cmath>

namespace {

constexpr wchar_t TXT_BROWSE_BUTTON[] = L"...";

QColor FromColorRef(unsigned ref)
{
    return QColor(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF);
}

// The one-pixel outline a 1-pixel pen draws around rect.adjusted(0, 0, -1, -1), as four
// fills: the same pixels without the raster engine's stroker.
void FillFrame(QPainter* painter, const QRect& rect, const QColor& color)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter->fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
    painter->fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

// rect filled with a one-pixel border: the inside and the four edges, each pixel written
// once.
void FillFramed(QPainter* painter, const QRect& rect, const QColor& fill, const QColor& border)
{
    if (rect.width() <= 2 || rect.height() <= 2) {
        painter->fillRect(rect, border);
        return;
    }
    painter->fillRect(rect.adjusted(1, 1, -1, -1), fill);
    FillFrame(painter, rect, border);
}

// A single line that a rectangle's layout would draw as one left-to-right run of glyphs:
// printable Latin-1 and the ellipsis of an elided text, no line breaks, tabs or control
// characters.
bool IsPlainLine(const QString& text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || (u > 0xFF && u != 0x2026))
            return false;
    }
    return true;
}

} // namespace

GridCellPainter::GridCellPainter(CListCtrlCombo& grid)
    : QStyledItemDelegate(&grid)
    , m_grid(grid)
{
}

void GridCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const CListFrame* frame = m_grid.GetOwnerFrame();
    const int row = index.row();
    const int column = index.column();
    if (column < 0 || column >= m_grid.GetColumnCount())
        return;
    const GridColumn& col = m_grid.GetColumns()[static_cast<size_t>(column)];
    const bool current = m_grid.GetController().IsActiveCell(row, column);
    const QColor border = frame->GetBorderColor();
    QRect rect = option.rect;
    if (m_grid.horizontalHeader()->visualIndex(column) == 0 && rect.left() > 1)
        rect.setLeft(rect.left() - 2);

    // Plain fills only: a selected cell is the highlight colour in a border, any other
    // the stripe colour of its row, in a border unless a divider is dragged.
    if (!current) {
        const QColor stripe = FromColorRef(row % 2 == 0 ? g_clrEvenRow : g_clrOddRow);
        if (option.state & QStyle::State_Selected)
            FillFramed(painter, rect, m_grid.palette().color(QPalette::Active, QPalette::Highlight), border);
        else if (!m_grid.IsDividerTracking() && frame->HasCellBorders())
            FillFramed(painter, rect, stripe, border);
        else
            painter->fillRect(rect, stripe);
    }

    const QString text = index.data(Qt::DisplayRole).toString();
    if (col.m_nEditorKind == GRID_CHECK_BOX) {
        if (!m_grid.IsDividerTracking()) {
            QStyleOptionButton check;
            check.rect = grid::CheckBoxDrawBox(rect);
            check.state = QStyle::State_Enabled | (text == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
            painter->save();
            m_grid.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, &m_grid);
            painter->restore();
        }
    } else if (col.m_nEditorKind == GRID_BUTTON) {
        const QRect inner = rect.adjusted(1, 1, -1, -1);
        QStyleOptionButton button;
        button.rect = inner;
        button.text = platform::ToQString(TXT_BROWSE_BUTTON);
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        if (current)
            button.state |= QStyle::State_MouseOver;
        painter->save();
        m_grid.style()->drawControl(QStyle::CE_PushButton, &button, painter, &m_grid);
        painter->restore();
        FillFrame(painter, inner, border);
    } else {
        PaintText(painter, rect.adjusted(frame->GetTextMargin(), 0, 0, 0), text, col.m_nTextFormat);
    }
    // The keyboard's current cell, while the grid has the focus, is framed.
    if (!current && (option.state & QStyle::State_HasFocus) && rect.width() > 4 && rect.height() > 4) {
        painter->save();
        QPen pen(FromColorRef(g_clrText));
        pen.setStyle(Qt::DotLine);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

void GridCellPainter::PaintText(QPainter* painter, const QRect& textRect, const QString& text, int textFormat) const
{
    // The painter keeps the cell font and text colour from one cell to the next.
    const QFont& font = m_grid.GetOwnerFrame()->GetCellFont();
    if (painter->font() != font)
        painter->setFont(font);
    const QColor textColor = FromColorRef(g_clrText);
    if (painter->pen().color() != textColor || painter->pen().style() != Qt::SolidLine)
        painter->setPen(textColor);
    const FontMeasures& measures = Measures(painter);
    // Laying out the elided text costs more than the drawing: only a text that may not
    // fit is measured.
    const bool mayNotFit = static_cast<qint64>(text.size()) * measures.maxCharWidth > textRect.width();
    const QString shown = mayNotFit ? painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()) : text;
    if (textFormat == Qt::AlignLeft && IsPlainLine(shown) && measures.lineHeight <= textRect.height()) {
        // A plain line drawn at the baseline a rectangle would give it: the same glyphs in
        // the same place, without the line layout.
        const qreal top = textRect.top() + (textRect.height() - measures.lineHeight) / 2;
        painter->drawText(QPointF(textRect.left(), top + measures.baselineFromTop), shown);
    } else {
        painter->drawText(textRect, textFormat | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
}

QSize GridCellPainter::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const int height = m_grid.GetRowHeight();
    const int column = index.column();
    if (column < 0 || column >= m_grid.GetColumnCount())
        return QSize(0, height);
    const CListFrame* frame = m_grid.GetOwnerFrame();
    const GridEditorKind kind = m_grid.GetColumns()[static_cast<size_t>(column)].m_nEditorKind;
    if (kind == GRID_CHECK_BOX)
        return QSize(grid::CheckBoxDrawBox(QRect(0, 0, 100, height)).width() + 2 * frame->GetTextMargin(), height);
    const QFontMetrics metrics(frame->GetCellFont(), &m_grid);
    const QString text =
        kind == GRID_BUTTON ? platform::ToQString(TXT_BROWSE_BUTTON) : index.data(Qt::DisplayRole).toString();
    return QSize(metrics.horizontalAdvance(text) + 2 * frame->GetTextMargin() + 2, height);
}

const GridCellPainter::FontMeasures& GridCellPainter::Measures(QPainter* painter) const
{
    if (painter->font() != m_fontMeasured) {
        m_fontMeasured = painter->font();
        const QFontMetricsF metrics(m_fontMeasured, painter->device());
        m_measures.maxCharWidth = painter->fontMetrics().maxWidth();
        // A rectangle's line starts below the leading, rounded up to a whole pixel.
        const qreal leading = std::ceil(static_cast<qreal>(painter->fontMetrics().leading()));
        m_measures.baselineFromTop = leading + metrics.ascent();
        m_measures.lineHeight = leading + metrics.ascent() + metrics.descent();
    }
    return m_measures;
}
