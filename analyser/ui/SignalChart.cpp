/*
 * Draws the signal series by hand. range() widens the default span to cover every point and rounds
 * it to whole tens. plotArea() leaves room for the title, the axis labels and the times.
 * dotPositions() maps each point's time and dBm into that area. paintEvent draws the title, grid,
 * line, dots and first and last times with the same mapping. The series and the time scale are
 * held by reference, so both must outlive the widget.
 */
#include "analyser/ui/SignalChart.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace analyser_ui {

namespace {
// The shown span always covers -115 to -45 dBm, even when the points lie inside it.
constexpr int DefaultLow = -115;
constexpr int DefaultHigh = -45;
constexpr int Margin = 6;
constexpr int AxisWidth = 38; // room for "-110"
// Grid lines reach this many pixels beyond the plot area on each side.
constexpr int DotRoom = 4;    // the first and last dots are drawn whole
const QColor Line(0, 90, 170);
const QColor Grid(215, 215, 215);
} // namespace

SignalChart::SignalChart(const SignalSeries& series, const TimeScale& time, QWidget* parent)
    : QWidget(parent), series_(series), time_(time) {
    // The widget is filled with the palette's base colour before each paint.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

std::pair<int, int> SignalChart::range() const {
    int low = DefaultLow, high = DefaultHigh;
    for (const SignalPoint& p : series_.points()) {
        low = std::min(low, p.sample.dBm);
        high = std::max(high, p.sample.dBm);
    }
    // Whole tens, so the grid lines fall on round values.
    low = (low - 9) / 10 * 10;
    high = high >= 0 ? (high + 9) / 10 * 10 : high / 10 * 10;
    return {low, high};
}

QRectF SignalChart::plotArea() const {
    const int fontHeight = fontMetrics().height();
    // The top leaves the margin plus one font line for the title, and the bottom leaves the margin
    // plus one line for the times.
    return QRectF(AxisWidth, Margin + fontHeight, width() - AxisWidth - Margin, height() - 2 * Margin - 2 * fontHeight);
}

std::vector<QPointF> SignalChart::dotPositions() const {
    std::vector<QPointF> dots;
    const auto& points = series_.points();
    if (points.empty())
        return dots;
    const QRectF area = plotArea();
    const auto [low, high] = range();
    const double first = static_cast<double>(points.front().ms);
    // The span is at least 1 ms, so points with equal times cause no division by zero; a single
    // point is centred.
    const double span = std::max<double>(1.0, static_cast<double>(points.back().ms) - first);
    for (const SignalPoint& p : points) {
        const double x = points.size() == 1 ? area.center().x() : area.left() + (p.ms - first) / span * area.width();
        // low sits on the bottom edge and high on the top. With -120..-40, a point at -80 dBm
        // lands halfway up.
        const double y = area.bottom() - (p.sample.dBm - low) * area.height() / (high - low);
        dots.emplace_back(x, y);
    }
    return dots;
}

void SignalChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = plotArea();
    const auto [low, high] = range();
    const int fontHeight = fontMetrics().height();
    painter.setPen(palette().color(QPalette::Text));
    const auto& points = series_.points();
    const QString title = points.empty()
                              ? QStringLiteral("Уровень сигнала, дБм")
                              : QStringLiteral("Уровень сигнала, дБм (последний: %1)").arg(points.back().sample.dBm);
    painter.drawText(QRectF(0, Margin, width(), fontHeight), Qt::AlignHCenter, title);
    // Both ends are multiples of ten, so the lines run from low up to exactly high.
    for (int dBm = low; dBm <= high; dBm += 10) {
        const double y = area.bottom() - (dBm - low) * area.height() / (high - low);
        painter.setPen(Grid);
        painter.drawLine(QPointF(area.left() - DotRoom, y), QPointF(area.right() + DotRoom, y));
        painter.setPen(palette().color(QPalette::Text));
        // Each label is right-aligned in the axis strip and centred on its grid line.
        painter.drawText(QRectF(0, y - fontHeight / 2.0, AxisWidth - 4, fontHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(dBm));
    }
    if (points.empty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("нет данных +CSQ/+CESQ"));
        return;
    }
    const std::vector<QPointF> dots = dotPositions();
    painter.setPen(QPen(Line, 1.5));
    // The joining line needs at least two dots.
    if (dots.size() > 1) {
        QPainterPath path(dots.front());
        for (std::size_t i = 1; i < dots.size(); ++i)
            path.lineTo(dots[i]);
        painter.drawPath(path);
    }
    painter.setBrush(Line);
    // Thousands of dots would only blot the line.
    if (dots.size() <= 400)
        for (const QPointF& dot : dots)
            painter.drawEllipse(dot, 2.5, 2.5);
    painter.setPen(palette().color(QPalette::Text));
    const QRectF times(area.left(), area.bottom() + 2, area.width(), fontHeight);
    // left(8) drops the milliseconds, e.g. "14:03:07".
    painter.drawText(times, Qt::AlignLeft, time_.timeOfDay(points.front().ms).left(8));
    // The last time is drawn only when there is a second point, so a single point's time is not
    // printed twice.
    if (points.size() > 1)
        painter.drawText(times, Qt::AlignRight, time_.timeOfDay(points.back().ms).left(8));
}

} // namespace analyser_ui
