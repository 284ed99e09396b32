// The vertical scroll bar of a view that data pour into (the screen's, the ASCII view's): its
// value changes with every frame, and a value change repaints only the strips where the slider
// was last drawn and where it is now, not the whole bar. That holds only while the bar is drawn
// from CachedScrollBarStyle's kept pictures (a groove the same everywhere, the slider laid over
// it); under any other look a value change repaints the whole bar as usual.
// GUI thread only, like any widget.
#pragma once

#include <QRect>
#include <QScrollBar>

class QAbstractScrollArea;

namespace terminal {

class MovingScrollBar : public QScrollBar {
    Q_OBJECT
  public:
    // Puts a moving bar with the kept look in place of `area`'s vertical bar (its range, steps
    // and value carried over) and returns it.
    static MovingScrollBar* install(QAbstractScrollArea* area);

  protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    MovingScrollBar() : QScrollBar(Qt::Vertical) {}
    QRect sliderRect() const;
    // Where the slider was when the bar was last painted; empty before the first paint.
    QRect painted_;
};

} // namespace terminal
