#include "terminal/TerminalSurface.h"

#include "terminal/TerminalScreen.h"

#include <QPaintEvent>
#include <QPainter>

namespace terminal {

TerminalSurface::TerminalSurface(TerminalScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName(QStringLiteral("Image1"));
    setFixedSize(ScreenGeometry::Width, ScreenGeometry::Height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
}

void TerminalSurface::paintEvent(QPaintEvent* event) {
    // Only the lines this paint covers are brought up to date.
    const QRect area = event->rect();
    const QImage& picture =
        screen_.render(area.top() / ScreenGeometry::LineHeight, area.bottom() / ScreenGeometry::LineHeight);
    QPainter painter(this);
    painter.drawImage(area, picture, area);
}

void TerminalSurface::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (onClick)
        onClick();
}

} // namespace terminal
