#include "terminal/AsciiLinesView.h"

#include "terminal/AsciiViewModel.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace terminal {

namespace {
const QColor Yellow(255, 255, 0);
constexpr int TextLeft = 2;
} // namespace

AsciiLinesView::AsciiLinesView(const AsciiViewModel& lines, QWidget* parent)
    : QAbstractScrollArea(parent), lines_(lines) {
    setObjectName(QStringLiteral("Memo1"));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    setFont(font);
    const QFontMetrics metrics(font);
    rowHeight_ = metrics.height();
    ascent_ = metrics.ascent();
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(rowHeight_);
    frame_.setSingleShot(true);
    frame_.setInterval(FrameMs);
    connect(&frame_, &QTimer::timeout, this, &AsciiLinesView::refresh);
    connect(&lines_, &AsciiViewModel::linesChanged, this, &AsciiLinesView::linesChanged);
}

void AsciiLinesView::linesChanged() {
    // Hidden, the view owes nothing until it is shown again.
    if (isVisible() && !frame_.isActive())
        frame_.start();
}

void AsciiLinesView::refresh() {
    QScrollBar* bar = verticalScrollBar();
    const bool refilled = lines_.generation() != shownGeneration_;
    const bool following = opening_ || refilled || bar->value() >= bar->maximum();
    const int rows = lines_.rowCount();
    const int page = viewport()->height();
    bar->setPageStep(std::max(page, rowHeight_));
    bar->setRange(0, std::max(0, rows * rowHeight_ - page));
    if (following)
        bar->setValue(bar->maximum());
    if (rows != shownRows_ || refilled || opening_)
        viewport()->update();
    shownRows_ = rows;
    shownGeneration_ = lines_.generation();
    opening_ = false;
}

QRect AsciiLinesView::visualRect(int row) const {
    return {0, row * rowHeight_ - verticalScrollBar()->value(), viewport()->width(), rowHeight_};
}

int AsciiLinesView::firstVisibleRow() const {
    return verticalScrollBar()->value() / rowHeight_;
}

int AsciiLinesView::lastVisibleRow() const {
    const int last = (verticalScrollBar()->value() + viewport()->height() - 1) / rowHeight_;
    return std::min(last, shownRows_ - 1);
}

QString AsciiLinesView::displayText(int row) const {
    return lines_.lineText(static_cast<std::size_t>(row));
}

void AsciiLinesView::paintEvent(QPaintEvent* event) {
    QPainter painter(viewport());
    painter.fillRect(event->rect(), Qt::black);
    painter.setPen(Yellow);
    const int top = verticalScrollBar()->value();
    const int first = std::max(0, (top + event->rect().top()) / rowHeight_);
    const int last = std::min(shownRows_ - 1, (top + event->rect().bottom()) / rowHeight_);
    for (int row = first; row <= last && static_cast<std::size_t>(row) < lines_.lineCount(); ++row) {
        // One row is one line: a CR or LF in it is drawn as a glyph, never as a line break.
        painter.drawText(QPoint(TextLeft, row * rowHeight_ - top + ascent_), displayText(row));
    }
}

void AsciiLinesView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    refresh();
}

void AsciiLinesView::showEvent(QShowEvent* event) {
    QAbstractScrollArea::showEvent(event);
    opening_ = true;
    refresh();
}

void AsciiLinesView::mouseDoubleClickEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseDoubleClickEvent(event);
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace terminal
