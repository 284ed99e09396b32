/*
 * Counts '+' bytes in data mode to decide when three of them, framed by guard-time silences, make
 * an escape. feed updates the count for each byte, deadline tells the caller when to look again,
 * and escaped gives the answer.
 */
#include "EscapeDetector.h"

namespace modemsim {

void EscapeDetector::reset(sim::TimePoint now) {
    lastByte_ = now;
    plusCount_ = 0;
}

void EscapeDetector::feed(std::string_view bytes, sim::TimePoint now, sim::Millis guard) {
    for (char c : bytes) {
        // Every byte in one call shares now, so only the first byte of a chunk can be quiet.
        bool quiet = now - lastByte_ >= guard;
        if (c != '+')
            plusCount_ = 0;
        else if (plusCount_ > 0 && plusCount_ < 3 && !quiet)
            ++plusCount_;
        else
            plusCount_ = quiet ? 1 : 0; // a first '+' needs silence before it
        lastByte_ = now;
    }
}

std::optional<sim::TimePoint> EscapeDetector::deadline(sim::Millis guard) const {
    if (plusCount_ != 3)
        return std::nullopt;
    return lastByte_ + guard;
}

bool EscapeDetector::escaped(sim::TimePoint now, sim::Millis guard) const {
    // A fourth '+' that follows quickly sets the count back to 0 in feed, so "++++" never escapes.
    return plusCount_ == 3 && now - lastByte_ >= guard;
}

} // namespace modemsim
