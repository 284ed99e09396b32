// The far end of a simulator's pseudo-terminal as a test sees it: opens the slave in raw
// mode, writes, and waits (with a time limit) for expected text.
#pragma once

#include "UniqueFd.h"

#include <chrono>
#include <string>
#include <string_view>

namespace simtest {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

class TestTerminal {
  public:
    bool open(const std::string& path);
    // Closes the terminal and forgets what was received but not yet taken.
    void close() {
        fd_.reset();
        kept_.clear();
    }
    int fd() const { return fd_.get(); }

    void send(std::string_view bytes);
    // Reads until `count` bytes have arrived in all (or the time is up) and returns them.
    std::string receive(std::size_t count, Millis limit = 3000ms);
    // Reads until the text received since the last call contains `marker`; returns that text
    // up to and including the marker and keeps the rest. Empty on time-out.
    std::string waitFor(std::string_view marker, Millis limit = 3000ms);
    // Reads until the line has been quiet for `quiet` (at most for `limit`); returns
    // everything, the text kept from earlier calls too.
    std::string drain(Millis quiet = 50ms, Millis limit = 2000ms);
    // The device went: a hang-up is reported or reads end (looked for within `limit`).
    bool hungUp(Millis limit = 1000ms);

  private:
    bool readSome(Millis limit);

    sim::UniqueFd fd_;
    std::string kept_;
};

} // namespace simtest
