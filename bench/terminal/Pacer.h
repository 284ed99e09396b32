// A modem sending at the line's full rate: every millisecond the bytes due at `bitsPerSecond`
// (ten bits a byte) are written to each of the given descriptors, the same bytes to all, taken
// in turn from `text`. Runs on a thread of its own until stopped.
#pragma once

#include "bench/terminal/ThreadUsage.h"

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {

class Pacer {
  public:
    Pacer(std::vector<int> fds, unsigned bitsPerSecond, const std::vector<std::uint8_t>& text, BenchThreads& own);
    ~Pacer() { stop(); }
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;
    void stop();
    std::uint64_t written() const { return written_; } // bytes to each descriptor
    std::uint64_t ticks() const { return ticks_; }     // writes to each descriptor

  private:
    void run(BenchThreads& own);

    std::vector<int> fds_;
    unsigned bitsPerSecond_;
    const std::vector<std::uint8_t>& text_;
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint64_t> written_{0};
    std::atomic<std::uint64_t> ticks_{0};
    std::thread thread_;
};

} // namespace bench
