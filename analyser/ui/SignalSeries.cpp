#include "analyser/ui/SignalSeries.h"

#include <algorithm>

namespace analyser_ui {

bool SignalSeries::take(const analyser::Row& row) {
    if (!row.finished() || read_.count(row.id) > 0)
        return false;
    const std::int64_t ms = row.type == analyser::RowType::Exchange ? row.endMs : row.startMs;
    bool added = false;
    for (const std::string& line : row.lines) {
        if (const auto sample = analyser::decode::signalFrom(line)) {
            add({ms, *sample, row.id});
            added = true;
        }
    }
    // Only rows that gave points are remembered: a session of plain lines keeps the set empty.
    if (added)
        read_.insert(row.id);
    return added;
}

void SignalSeries::add(const SignalPoint& point) {
    // An answer may finish after a code that came later: keep time order.
    const auto at = std::upper_bound(points_.begin(), points_.end(), point.ms,
                                     [](std::int64_t ms, const SignalPoint& p) { return ms < p.ms; });
    points_.insert(at, point);
    while (points_.size() > limit_)
        points_.pop_front();
}

void SignalSeries::clear() {
    points_.clear();
    read_.clear();
}

void SignalSeries::forgetBelow(std::uint64_t firstKeptId) {
    std::erase_if(read_, [firstKeptId](std::uint64_t id) { return id < firstKeptId; });
}

} // namespace analyser_ui
