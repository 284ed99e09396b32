/*
 * Draws the diagram's shapes as small widgets that let mouse events pass to what lies beneath
 * them. Each one is either a filled rectangle or an outlined circle in one of the model's colours,
 * and it repaints only when that colour changes.
 */
#include "monitor/ui/ShapeWidget.h"

#include <QPainter>

namespace monitor {

QColor toQColor(Colour c) {
    return QColor::fromRgb(rgb(c));
}

ShapeWidget::ShapeWidget(QWidget* parent, const QString& name, Kind kind) : QWidget(parent), kind_(kind) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// An unchanged colour skips update(), so applySchematic can set every shape's colour on each
// redraw without repainting the shapes that stayed the same.
void ShapeWidget::setColour(Colour c) {
    if (c == colour_)
        return;
    colour_ = c;
    update();
}

void ShapeWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (kind_ == Kind::Rectangle) {
        painter.fillRect(rect(), toQColor(colour_));
        return;
    }
    // A circle of the smaller side, centred, with a dark outline.
    painter.setRenderHint(QPainter::Antialiasing);
    // The diameter is one less than the smaller side, which keeps the 1-pixel outline inside the
    // widget: a 20×12 widget gets d=11 placed at (4,0).
    const int d = std::min(width(), height()) - 1;
    const QRect circle((width() - d) / 2, (height() - d) / 2, d, d);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(toQColor(colour_));
    painter.drawEllipse(circle);
}

} // namespace monitor
