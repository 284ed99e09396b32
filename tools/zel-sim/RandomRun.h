// A randomised run of the device's log: versions and state first, then one event per
// interval: measurement cycles that fit the current mode (timer start, values with and
// without ALARM or ATTENTION, timer stop), GSM level reports, changes of line, switch
// position, mode and connection, DTMF digits and notices. Messages end with CR LF; now and
// then a frame is cut in two and its second half follows a little later. The same seed gives
// the same run.
#pragma once

#include "StreamSource.h"
#include "ZelDevice.h"
#include "ZelMessages.h"

#include <deque>
#include <random>

namespace zelsim {

class RandomRun : public StreamSource {
  public:
    struct Settings {
        unsigned seed = 1;
        sim::Millis interval{1000};
        sim::Millis splitDelay{150};
        int splitPercent = 15;
    };

    RandomRun(ZelDevice& device, Settings settings);

    std::optional<Piece> next() override;
    // The messages of the next event, whole (for tests of the message forms).
    std::vector<std::string> nextEvent();

  private:
    int percent() { return static_cast<int>(rng_() % 100); }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    std::string measurementStep();
    std::string valueFor(Quantity quantity);
    std::string otherEvent();
    void queueMessage(const std::string& message, sim::Millis delay);

    ZelDevice& device_;
    Settings settings_;
    std::mt19937 rng_;
    std::deque<Piece> queued_;
    bool started_ = false;
    int cycleStep_ = 0;
};

} // namespace zelsim
