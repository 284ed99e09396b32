/*
 * A thread drains the descriptor and, under the mutex, adds up the bytes read and records when the
 * latest read happened. waitBeyond blocks on the condition variable until that count passes a
 * given value. To shut down, the destructor wakes the thread's poll through a pipe, joins the
 * thread, then closes both pipe ends.
 */
#include "bench/terminal/FarEnd.h"

#include <poll.h>
#include <unistd.h>

namespace bench {

FarEnd::FarEnd(int fd, BenchThreads& own) : fd_(fd) {
    // If pipe fails, both ends stay -1; the destructor skips writing to them and closing them.
    if (pipe(stop_) != 0)
        stop_[0] = stop_[1] = -1;
    thread_ = std::thread([this, &own] { run(own); });
}

FarEnd::~FarEnd() {
    if (stop_[1] >= 0) {
        const char bye = 0;
        (void)!write(stop_[1], &bye, 1);
    }
    thread_.join();
    for (int fd : stop_)
        if (fd >= 0)
            close(fd);
}

void FarEnd::run(BenchThreads& own) {
    own.addCurrent();
    char buffer[4096];
    for (;;) {
        pollfd fds[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0)
            continue;
        if (fds[1].revents != 0)
            return;
        if ((fds[0].revents & POLLIN) == 0)
            continue;
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        // The time is taken straight after read, so lastArrival_ marks when the bytes came in.
        const Clock::time_point now = Clock::now();
        if (n <= 0)
            continue;
        {
            std::lock_guard lock(mutex_);
            bytes_ += static_cast<std::uint64_t>(n);
            lastArrival_ = now;
        }
        arrived_.notify_all();
    }
}

std::uint64_t FarEnd::arrivedBytes() const {
    std::lock_guard lock(mutex_);
    return bytes_;
}

std::optional<FarEnd::Clock::time_point> FarEnd::waitBeyond(std::uint64_t count, Clock::duration limit) {
    std::unique_lock lock(mutex_);
    // The predicate guards against spurious wake-ups. The value returned is the latest read's
    // time, which can be later than the moment the count was first exceeded.
    if (!arrived_.wait_for(lock, limit, [&] { return bytes_ > count; }))
        return std::nullopt;
    return lastArrival_;
}

} // namespace bench
