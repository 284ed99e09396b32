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
    const QImage& picture = screen_.render();
    QPainter painter(this);
    painter.drawImage(event->rect(), picture, event->rect());
}

void TerminalSurface::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (onClick) onClick();
}

} // namespace terminal
