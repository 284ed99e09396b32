// The modem's side of the cable as far as typed keys go: a thread that reads what the program
// writes and notes when each byte arrives, so a key's round trip (typed into the window, out
// on the line) can be timed.
#pragma once

#include "bench/terminal/ThreadUsage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace bench {

class FarEnd {
  public:
    using Clock = std::chrono::steady_clock;
    FarEnd(int fd, BenchThreads& own);
    ~FarEnd();
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    std::uint64_t arrivedBytes() const;
    // Waits until more than `count` bytes have arrived; the moment the last of them arrived.
    std::optional<Clock::time_point> waitBeyond(std::uint64_t count, Clock::duration limit);

  private:
    void run(BenchThreads& own);

    int fd_;
    int stop_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::uint64_t bytes_ = 0;
    Clock::time_point lastArrival_;
    std::thread thread_;
};

} // namespace bench
