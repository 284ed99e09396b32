/*
 * Draws the AsciiViewModel's lines as fixed-height rows in a scroll area, painting only the rows
 * the paint rectangle covers. A model change only requests a frame. refresh then adjusts the
 * scroll range once per frame, keeps the view at the bottom when it was already there or the model
 * was refilled, and repaints when the row count or generation changed. Mouse selection is kept as
 * anchor and current rows tagged with the model generation, so a refill drops it. Ctrl+C,
 * Ctrl+Insert and the context menu copy the selection.
 */
#include "terminal/AsciiLinesView.h"

#include "terminal/AsciiViewModel.h"
#include "terminal/MovingScrollBar.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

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
    // All row arithmetic (scroll range, hit testing, painting) uses this height; one row is one
    // font line.
    rowHeight_ = metrics.height();
    ascent_ = metrics.ascent();
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    MovingScrollBar::install(this)->setSingleStep(rowHeight_);
    // Model changes only request a frame, and refresh runs once when the frame comes.
    frame_ = new FrameFollower(
        FrameMs, [this] { refresh(); }, this);
    connect(&lines_, &AsciiViewModel::linesChanged, this, &AsciiLinesView::linesChanged);
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("AsciiMenu"));
    QAction* copyAction = menu_->addAction(QStringLiteral("Копировать\tCtrl+C"));
    copyAction->setObjectName(QStringLiteral("CopyLines"));
    connect(copyAction, &QAction::triggered, this, &AsciiLinesView::copy);
}

void AsciiLinesView::linesChanged() {
    // Hidden, the view owes nothing until it is shown again.
    if (isVisible())
        frame_->request();
}

void AsciiLinesView::refresh() {
    QScrollBar* bar = verticalScrollBar();
    const bool refilled = lines_.generation() != shownGeneration_;
    // Follows the newest line only if the bar was at its end. For example, with 100 rows of 13 px
    // and a 260 px page, the maximum is 1040. At value 1040 and 110 rows, the value moves to the
    // new maximum 1170; at value 500 it stays.
    const bool following = opening_ || refilled || bar->value() >= bar->maximum();
    const int rows = lines_.rowCount();
    const int page = viewport()->height();
    // At least one row per page, even when the viewport is shorter than a row.
    bar->setPageStep(std::max(page, rowHeight_));
    bar->setRange(0, std::max(0, rows * rowHeight_ - page));
    if (following)
        bar->setValue(bar->maximum());
    if (rows != shownRows_ || refilled || opening_)
        viewport()->update();
    // Painting is bounded by shownRows_, so rows added since the last refresh are not drawn before
    // the scroll range includes them.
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
    // For example, value 26, height 39 and row height 13 give (26 + 38) / 13 = 4, so rows 2 to 4
    // are visible. With no rows the result is -1.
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
    // These defaults select nothing when selectedRows returns false.
    int selectedFirst = 0;
    int selectedLast = -1;
    selectedRows(selectedFirst, selectedLast);
    // Also bounded by lineCount, because the model may have been emptied after the last refresh
    // while shownRows_ still holds the old count.
    for (int row = first; row <= last && static_cast<std::size_t>(row) < lines_.lineCount(); ++row) {
        const bool selected = row >= selectedFirst && row <= selectedLast;
        if (selected)
            painter.fillRect(QRect(0, row * rowHeight_ - top, viewport()->width(), rowHeight_), Yellow);
        painter.setPen(selected ? QColor(Qt::black) : Yellow);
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

// Clamps to existing rows, so a point below the last row maps to the last row and an empty model
// gives 0.
int AsciiLinesView::rowAt(int y) const {
    return std::clamp((verticalScrollBar()->value() + y) / rowHeight_, 0, std::max(lines_.rowCount() - 1, 0));
}

bool AsciiLinesView::selectedRows(int& first, int& last) const {
    // A selection counts only in the generation it was made in; once the model is emptied or
    // wraps, it silently disappears.
    if (anchorRow_ < 0 || selectionGeneration_ != lines_.generation() || lines_.rowCount() == 0)
        return false;
    first = std::min(anchorRow_, currentRow_);
    last = std::min(std::max(anchorRow_, currentRow_), lines_.rowCount() - 1);
    return first <= last;
}

QString AsciiLinesView::selectedText() const {
    int first = 0;
    int last = -1;
    selectedRows(first, last);
    QStringList rows;
    for (int row = first; row <= last; ++row) {
        const std::uint8_t byte = lines_.byteAt(static_cast<std::size_t>(row));
        // A control byte (below 0x20, or 0x7F) gives only its decimal code, for example "13"; any
        // other byte gives its whole line. With no selection the text is empty, and copy does
        // nothing.
        rows << (byte < 0x20 || byte == 0x7F ? QString::number(byte) : lines_.lineText(static_cast<std::size_t>(row)));
    }
    return rows.join(u'\n');
}

void AsciiLinesView::copy() const {
    if (const QString text = selectedText(); !text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void AsciiLinesView::mousePressEvent(QMouseEvent* event) {
    QAbstractScrollArea::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || lines_.rowCount() == 0)
        return;
    const int row = rowAt(event->position().toPoint().y());
    int first = 0;
    int last = 0;
    // Shift+click keeps the existing anchor and moves only the current row; without a valid
    // selection, a click starts a new one at the clicked row.
    if (!(event->modifiers() & Qt::ShiftModifier) || !selectedRows(first, last))
        anchorRow_ = row;
    currentRow_ = row;
    selectionGeneration_ = lines_.generation();
    viewport()->update();
}

void AsciiLinesView::mouseMoveEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseMoveEvent(event);
    // A drag extends the selection only while the left button is held and an anchor exists.
    if (!(event->buttons() & Qt::LeftButton) || anchorRow_ < 0)
        return;
    currentRow_ = rowAt(event->position().toPoint().y());
    viewport()->update();
}

void AsciiLinesView::keyPressEvent(QKeyEvent* event) {
    // Its own window: no key here is the modem's.
    const bool control = event->modifiers() == Qt::ControlModifier;
    // The modifier must be exactly Control, so Ctrl+Shift+C is passed to the scroll area.
    if (control && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert))
        return copy();
    QAbstractScrollArea::keyPressEvent(event);
}

void AsciiLinesView::contextMenuEvent(QContextMenuEvent* event) {
    int first = 0;
    int last = 0;
    // The menu's first action is Copy; it is enabled only while a selection exists.
    menu_->actions().front()->setEnabled(selectedRows(first, last));
    menu_->popup(event->globalPos());
}

} // namespace terminal
