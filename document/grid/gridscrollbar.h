#pragma once
// The grid's vertical scroll bar. A jump moves only its slider, and rows that load or go
// size and move only its slider, so only the slider's old and new places are painted
// again, not the whole bar: a tall repaint costs more than the rows it shows, as the
// raster engine hands tall fills to worker threads, and while a large table loads its row
// count changes many times a second.
#include <QScrollBar>

class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect SliderRect() const;
    // The slider's rows across the bar's width, with a margin for the outline a style
    // draws around the slider.
    QRect Band(const QRect& slider) const;

    QRect m_rectPaintedSlider;    // where the last paint put the slider
    bool m_bPaintedEmpty = false; // the last paint's range was empty
};
