// The chart of signal level over time, drawn by hand: dBm upwards, time to the right, one dot per
// +CSQ/+CESQ answer or code, joined by lines, with a grid every 10 dBm and the times of the
// first and last points under it. It reads the series it is given; call update() after the
// series changed. GUI thread only.
#pragma once

#include "analyser/ui/RowText.h"
#include "analyser/ui/SignalSeries.h"

#include <QPointF>
#include <QWidget>
#include <vector>

namespace analyser_ui {

class SignalChart : public QWidget {
    Q_OBJECT
  public:
    SignalChart(const SignalSeries& series, const TimeScale& time, QWidget* parent = nullptr);

    // Where each point is drawn now (widget coordinates), in the series' order.
    std::vector<QPointF> dotPositions() const;
    // The dBm range shown, bottom and top.
    std::pair<int, int> range() const;

    QSize minimumSizeHint() const override { return {240, 140}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRectF plotArea() const;

    const SignalSeries& series_;
    const TimeScale& time_;
};

} // namespace analyser_ui
