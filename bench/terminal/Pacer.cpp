/*
 * The thread sleeps to absolute one-millisecond deadlines on the monotonic clock, so a late
 * wake-up does not push back the later ticks. Each tick writes the bytes that have come due to
 * every descriptor in turn. written_ and ticks_ are atomics read by other threads; stop sets
 * stopping_ and joins the thread.
 */
#include "bench/terminal/Pacer.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace bench {

Pacer::Pacer(std::vector<int> fds, unsigned bitsPerSecond, const std::vector<std::uint8_t>& text, BenchThreads& own)
    : fds_(std::move(fds)), bitsPerSecond_(bitsPerSecond), text_(text) {
    thread_ = std::thread([this, &own] { run(own); });
}

void Pacer::stop() {
    stopping_ = true;
    if (thread_.joinable())
        thread_.join();
}

void Pacer::run(BenchThreads& own) {
    own.addCurrent();
    timespec next{};
    clock_gettime(CLOCK_MONOTONIC, &next);
    std::uint64_t milliseconds = 0;
    std::size_t at = 0;
    while (!stopping_) {
        // Carries nanosecond overflow into seconds so the timespec stays valid.
        next.tv_nsec += 1'000'000;
        if (next.tv_nsec >= 1'000'000'000) {
            next.tv_nsec -= 1'000'000'000;
            ++next.tv_sec;
        }
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
        }
        ++milliseconds;
        // What is due by now at the line rate: 92.16 bytes a millisecond at 921600 bit/s.
        const std::uint64_t due = milliseconds * bitsPerSecond_ / 10'000;
        // `due` counts from the start, so fractions carry over. At 921600 bit/s, ticks 1, 2 and 3
        // give 92, 184 and 276, and the writes are 92, 92 and 92. A slow rate can give count 0 on
        // some ticks.
        std::size_t count = static_cast<std::size_t>(due - written_);
        if (count == 0)
            continue;
        // Wraps to the start when the chunk would run past the end of the text, so each write is
        // one contiguous span.
        if (at + count > text_.size())
            at = 0;
        for (int fd : fds_) {
            std::size_t done = 0;
            while (done < count) {
                const ssize_t n = ::write(fd, text_.data() + at + done, count - done);
                if (n > 0)
                    done += static_cast<std::size_t>(n);
                else if (errno != EINTR && errno != EAGAIN)
                    break;
            }
        }
        at += count;
        written_ += count;
        ++ticks_;
    }
}

} // namespace bench
