// Recognises the escape from data mode: a guard time of silence, "+++" with less than a guard
// time between the characters, and a guard time of silence after them. The '+' characters are
// data like any other; only the silence after them turns the sequence into an escape.
#pragma once

#include "SimClock.h"

#include <optional>
#include <string_view>

namespace modemsim {

class EscapeDetector {
  public:
    // Data mode starts now: the silence before the first '+' is counted from here.
    void reset(sim::TimePoint now);
    void feed(std::string_view bytes, sim::TimePoint now, sim::Millis guard);
    // When the escape would be complete, if the line stays silent until then.
    std::optional<sim::TimePoint> deadline(sim::Millis guard) const;
    bool escaped(sim::TimePoint now, sim::Millis guard) const;

  private:
    sim::TimePoint lastByte_{};
    int plusCount_ = 0;
};

} // namespace modemsim
