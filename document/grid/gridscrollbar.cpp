#include "document/grid/gridscrollbar.h"

#include <QApplication>
#include <QStyleOptionSlider>

GridScrollBar::GridScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
}

void GridScrollBar::sliderChange(SliderChange change)
{
    // A press or a drag changes more than the slider's place, and a slider comes or goes
    // with an empty range: the whole bar then.
    if (change == SliderOrientationChange || m_rectPaintedSlider.isNull() || m_bPaintedEmpty ||
        maximum() == minimum() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton) {
        QScrollBar::sliderChange(change);
        return;
    }
    QRegion dirty = Band(m_rectPaintedSlider);
    dirty += Band(SliderRect());
    update(dirty);
}

void GridScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    m_rectPaintedSlider = SliderRect();
    m_bPaintedEmpty = maximum() == minimum();
}

QRect GridScrollBar::SliderRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

QRect GridScrollBar::Band(const QRect& slider) const
{
    constexpr int margin = 3;
    return QRect(0, slider.top() - margin, width(), slider.height() + 2 * margin);
}
