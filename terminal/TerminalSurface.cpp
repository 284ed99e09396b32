#include "terminal/TerminalSurface.h"

#include "terminal/TerminalScreen.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>

#include <algorithm>
#include <cstdlib>

namespace terminal {

using G = ScreenGeometry;

TerminalSurface::TerminalSurface(TerminalScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen) {
    setObjectName(QStringLiteral("Image1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::IBeamCursor);
    edgeScroll_.setInterval(50);
    connect(&edgeScroll_, &QTimer::timeout, this, &TerminalSurface::scrollWhileOutside);
}

void TerminalSurface::setTop(int top) {
    const int by = top_ - top;
    if (by == 0)
        return;
    top_ = top;
    if (std::abs(by) < height())
        scroll(0, by);
    else
        update();
}

void TerminalSurface::updateLines(int first, int last) {
    update(0, first * G::LineHeight - top_, G::Width, (last - first + 1) * G::LineHeight);
}

void TerminalSurface::showMatches(const ScreenFind* find, std::optional<ScreenMatch> current) {
    find_ = find;
    current_ = current;
    update();
}

void TerminalSurface::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect().translated(0, top_); // in the screen's pixels
    const int firstLine = area.top() / G::LineHeight;
    const int lastLine = area.bottom() / G::LineHeight;
    QPainter painter(this);
    if (!paintStraight(painter, event->region())) {
        QImage part(area.size(), QImage::Format_RGB32);
        screen_.paint(part, -area.topLeft(), area);
        painter.drawImage(event->rect().topLeft(), part);
    }
    painter.translate(0, -top_);
    paintMatches(painter, firstLine, lastLine);
    paintSelection(painter, firstLine, lastLine);
}

bool TerminalSurface::paintStraight(QPainter& painter, const QRegion& region) {
    // The lines go straight into the window's buffer when it is a plain 32-bit picture painted
    // pixel for pixel; otherwise (a scaled screen, a printer) through a picture of the area.
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    QImage& target = *static_cast<QImage*>(device);
    const bool plain =
        target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32_Premultiplied;
    // A shared picture would be copied by writing to it, leaving the engine's unchanged.
    if (!plain || target.devicePixelRatio() != 1.0 || !target.isDetached())
        return false;
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate)
        return false;
    const QPoint widgetAt(qRound(toDevice.dx()), qRound(toDevice.dy()));
    // Only where this paint may draw: the region asked for, within what the window lets it.
    QRegion allowed = region.translated(widgetAt);
    if (const QRegion clip = engine->systemClip(); !clip.isEmpty())
        allowed &= clip;
    // Where the screen's top left pixel would be in the buffer.
    const QPoint origin = widgetAt - QPoint(0, top_);
    for (const QRect& rect : allowed)
        screen_.paint(target, origin, rect.translated(-origin));
    return true;
}

void TerminalSurface::paintMatches(QPainter& painter, int firstLine, int lastLine) {
    if (!find_ || find_->empty())
        return;
    for (int line = firstLine; line <= lastLine; ++line) {
        for (const ScreenMatch& m : find_->matchesOn(screen_, line)) {
            const bool current = current_ && current_->line == m.line && current_->column == m.column;
            painter.fillRect(m.column * G::CharWidth, line * G::LineHeight, m.length * G::CharWidth, G::LineHeight,
                             current ? QColor(255, 140, 0, 150) : QColor(255, 230, 0, 110));
        }
    }
}

void TerminalSurface::paintSelection(QPainter& painter, int firstLine, int lastLine) {
    const CellRange range = selection_.range(screen_);
    if (range.empty())
        return;
    // White xor the picture turns each selected cell to its inverse.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const int from = std::max(firstLine, range.begin / G::Columns);
    const int to = std::min(lastLine, (range.end - 1) / G::Columns);
    for (int line = from; line <= to; ++line) {
        const int begin = std::max(range.begin - line * G::Columns, 0);
        const int end = std::min(range.end - line * G::Columns, G::Columns);
        painter.fillRect(begin * G::CharWidth, line * G::LineHeight, (end - begin) * G::CharWidth, G::LineHeight,
                         Qt::white);
    }
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TerminalSurface::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        const QPoint at = onScreen(event->position());
        const bool third = sinceDoubleClick_.isValid() &&
                           sinceDoubleClick_.elapsed() < QApplication::styleHints()->mouseDoubleClickInterval() &&
                           (at - doubleClickAt_).manhattanLength() < QApplication::styleHints()->startDragDistance();
        sinceDoubleClick_.invalidate();
        thirdClick_ = third;
        selection_.press(screen_, at.x(), at.y(), third ? SelectUnit::Line : SelectUnit::Cell);
        dragging_ = true;
        update();
    }
    if (event->button() == Qt::MiddleButton && onMiddleClick)
        onMiddleClick();
    if (onClick)
        onClick();
}

void TerminalSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    // A third click quick enough to count as a double click still selects the line.
    if (event->button() != Qt::LeftButton || thirdClick_)
        return QWidget::mouseDoubleClickEvent(event);
    const QPoint at = onScreen(event->position());
    selection_.press(screen_, at.x(), at.y(), SelectUnit::Word);
    dragging_ = true;
    sinceDoubleClick_.start();
    doubleClickAt_ = at;
    update();
}

void TerminalSurface::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    dragTo(onScreen(event->position()));
}

void TerminalSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        dragging_ = false;
        edgeScroll_.stop();
    }
    QWidget::mouseReleaseEvent(event);
}

QAbstractScrollArea* TerminalSurface::box() const {
    return qobject_cast<QAbstractScrollArea*>(parentWidget() ? parentWidget()->parentWidget() : nullptr);
}

void TerminalSurface::dragTo(QPoint at) {
    dragAt_ = at;
    selection_.drag(screen_, at.x(), at.y());
    update();
    // Held past the top or bottom of the view, the view keeps moving a line at a time.
    const bool outside = at.y() < top_ || at.y() >= top_ + height();
    if (outside && !edgeScroll_.isActive())
        edgeScroll_.start();
    else if (!outside)
        edgeScroll_.stop();
}

void TerminalSurface::scrollWhileOutside() {
    QAbstractScrollArea* area = box();
    if (!dragging_ || !area)
        return edgeScroll_.stop();
    const int step = dragAt_.y() < top_ ? -G::LineHeight : G::LineHeight;
    QScrollBar* bar = area->verticalScrollBar();
    const int before = bar->value();
    bar->setValue(before + step);
    if (bar->value() == before)
        return; // at the end of the screen
    // The pointer stays where it is on the view, so on the screen it moves with the view.
    dragTo(dragAt_ + QPoint(0, step));
}

} // namespace terminal
