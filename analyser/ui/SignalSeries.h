// The signal levels seen in the exchange, for the chart: one point per +CSQ or +CESQ line with a
// known value, in time order, at most `limit` (the oldest go first). Each row is read once,
// when it has finished (a command's answer is complete), so a row's update never doubles a
// point.
//
// Plain C++; one thread, the owner's (GUI).
#pragma once

#include "analyser/Row.h"
#include "analyser/decode/SignalQuality.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <unordered_set>

namespace analyser_ui {

struct SignalPoint {
    std::int64_t ms = 0; // the analyser's monotonic time: the answer's, or the code's
    analyser::decode::SignalSample sample;
    std::uint64_t rowId = 0;
};

class SignalSeries {
  public:
    explicit SignalSeries(std::size_t limit = 5000) : limit_(limit < 1 ? 1 : limit) {}

    // Reads the row if it has finished and was not read before; true when points were added.
    bool take(const analyser::Row& row);
    // Forgets every point, and which rows were read.
    void clear();
    // Rows below `firstKeptId` are gone from the analyser: no need to remember them. Cheap when
    // few rows gave points.
    void forgetBelow(std::uint64_t firstKeptId);

    const std::deque<SignalPoint>& points() const { return points_; }

  private:
    void add(const SignalPoint& point);

    std::size_t limit_;
    std::deque<SignalPoint> points_;
    std::unordered_set<std::uint64_t> read_;
};

} // namespace analyser_ui
