/*
 * Gives +CSQ and +CESQ numbers from a level that is either fixed or walks randomly, with the walk
 * reseeded on each restart.
 */
#include "SignalModel.h"

#include <algorithm>

namespace modemsim {

namespace {
constexpr int Lowest = -109;
constexpr int Highest = -53;
constexpr int Middle = -75;
} // namespace

SignalModel::SignalModel(Settings settings, sim::TimePoint powerOn) : settings_(settings) {
    restart(powerOn);
}

void SignalModel::restart(sim::TimePoint powerOn) {
    random_.seed(settings_.seed);
    start_ = powerOn;
    steps_ = 0;
    level_ = Middle;
}

std::optional<int> SignalModel::dbm(sim::TimePoint now) {
    if (settings_.fixedCsq)
        return *settings_.fixedCsq > 31 ? std::nullopt : std::optional(-113 + 2 * *settings_.fixedCsq);
    const long due = settings_.step.count() > 0 ? (now - start_) / settings_.step : 0;
    for (; steps_ < due; ++steps_) {
        // Above -65 dBm the walk leans down, and below -95 it leans up.
        int pull = level_ > Middle + 10 ? -1 : level_ < Middle - 20 ? 1 : 0;
        level_ = std::clamp(level_ + std::uniform_int_distribution<int>(-3, 3)(random_) + pull, Lowest, Highest);
    }
    return level_;
}

int SignalModel::csq(sim::TimePoint now) {
    auto level = dbm(now);
    // Example: -73 dBm gives 40 / 2 = 20; the walk's bounds give 2 and 30.
    return level ? std::clamp((*level + 113) / 2, 0, 31) : 99;
}

int SignalModel::rxlev(sim::TimePoint now) {
    auto level = dbm(now);
    return level ? std::clamp(*level + 111, 0, 63) : 99;
}

} // namespace modemsim
