// The received signal level: a random walk in dBm that takes a step every `step`, staying
// between -109 and -53 dBm and drifting back towards the middle, or a fixed +CSQ value. The
// level at a given time depends only on the seed and the time since power-on. Not thread-safe.
#pragma once

#include "SimClock.h"

#include <optional>
#include <random>

namespace modemsim {

class SignalModel {
  public:
    struct Settings {
        unsigned seed = 1;
        std::optional<int> fixedCsq; // 0..31, or 99 for "not known"; no walk
        sim::Millis step{3000};
    };

    SignalModel(Settings settings, sim::TimePoint powerOn);
    void restart(sim::TimePoint powerOn); // the walk starts again from its beginning

    // The level in dBm, nothing when it is not known.
    std::optional<int> dbm(sim::TimePoint now);
    int csq(sim::TimePoint now);   // +CSQ <rssi>: 0..31, 99 not known
    int rxlev(sim::TimePoint now); // +CESQ <rxlev>: 0..63, 99 not known

  private:
    Settings settings_;
    std::mt19937 random_;
    sim::TimePoint start_;
    long steps_ = 0;
    int level_ = -75;
};

} // namespace modemsim
