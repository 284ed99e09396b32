#include "terminal/MovingScrollBar.h"

#include "terminal/CachedScrollBarStyle.h"

#include <QAbstractScrollArea>
#include <QRegion>
#include <QStyleOptionSlider>

namespace terminal {

namespace {
// How far the slider's outline may reach beyond its rectangle.
constexpr int Outline = 2;
} // namespace

MovingScrollBar* MovingScrollBar::install(QAbstractScrollArea* area) {
    auto* bar = new MovingScrollBar;
    area->setVerticalScrollBar(bar);
    CachedScrollBarStyle::install(bar);
    return bar;
}

QRect MovingScrollBar::sliderRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void MovingScrollBar::sliderChange(SliderChange change) {
    const auto* kept = qobject_cast<const CachedScrollBarStyle*>(style());
    if (change != SliderValueChange || !kept || !kept->drawsKept() || painted_.isEmpty())
        return QScrollBar::sliderChange(change);
    const QRect now = sliderRect();
    if (now == painted_)
        return; // the value moved less than a pixel of the bar
    // Full width, so the outline and the groove's edges beside the slider come along.
    auto strip = [this](const QRect& slider) {
        return QRect(0, slider.top() - Outline, width(), slider.height() + 2 * Outline);
    };
    update(QRegion(strip(painted_)) + strip(now));
}

void MovingScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    painted_ = sliderRect();
}

} // namespace terminal
