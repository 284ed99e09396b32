/*
 * Shows the terminal screen's fixed-height picture through a viewport that scrolls only
 * vertically; the scroll bar's value becomes the surface's top, and each resize refits the surface
 * and the bar's range.
 */
#include "terminal/TerminalBox.h"

#include "terminal/MovingScrollBar.h"
#include "terminal/TerminalScreen.h"
#include "terminal/TerminalSurface.h"

#include <QScrollBar>

#include <algorithm>

namespace terminal {

using G = ScreenGeometry;

TerminalBox::TerminalBox(TerminalScreen& screen, QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // One arrow step scrolls by one text line.
    MovingScrollBar::install(this)->setSingleStep(G::LineHeight);
    surface_ = new TerminalSurface(screen, viewport());
    fitToViewport();
}

void TerminalBox::fitToViewport() {
    const int height = viewport()->height();
    surface_->setGeometry(0, 0, G::Width, height);
    QScrollBar* bar = verticalScrollBar();
    // A page step of the visible height pages by one viewport.
    bar->setPageStep(height);
    // A range that cuts the value moves the bar, and scrollContentsBy() the surface with it.
    bar->setRange(0, std::max(0, G::Height - height));
}

void TerminalBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    fitToViewport();
}

// The deltas are ignored: the surface takes its top from the bar's value.
void TerminalBox::scrollContentsBy(int, int) {
    surface_->setTop(verticalScrollBar()->value());
}

void TerminalBox::ensureVisible(int y, int margin) {
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    // Example: value 100, view 300 high, margin 20: y 420 is past 380, so the value becomes 140
    // (capped at the maximum); a y below 120 scrolls up to y−20, not below 0.
    if (y - margin < bar->value())
        bar->setValue(std::max(0, y - margin));
    else if (y > bar->value() + height - margin)
        bar->setValue(std::min(y - height + margin, bar->maximum()));
}

} // namespace terminal
