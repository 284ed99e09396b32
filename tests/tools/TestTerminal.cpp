/*
 * Opens a terminal device for reading and writing, and keeps the bytes read in one buffer that all
 * the receiving methods share. Text read beyond what one call returns is handed out by the next
 * call. Each receiving call reads through poll with only the time still left, in chunks of up to
 * 4096 bytes, so it does not wait past its limit.
 */
#include "TestTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <utility>

namespace simtest {

bool TestTerminal::open(const std::string& path) {
    // O_NOCTTY keeps the device from becoming the controlling terminal of the test process.
    // O_CLOEXEC keeps it out of child processes.
    fd_.reset(::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!fd_.valid())
        return false;
    termios tio{};
    ::tcgetattr(fd_.get(), &tio);
    ::cfmakeraw(&tio);
    // Raw mode stops echo, CR/LF translation and line buffering, so bytes pass unchanged. The
    // result says whether that setting was applied.
    return ::tcsetattr(fd_.get(), TCSANOW, &tio) == 0;
}

void TestTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // A short write removes only what was written and loops. An error or a zero return gives
        // up without reporting.
        ssize_t n = ::write(fd_.get(), bytes.data(), bytes.size());
        if (n <= 0)
            return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool TestTerminal::readSome(Millis limit) {
    pollfd p{fd_.get(), POLLIN, 0};
    // A time-out or a poll error counts as no data.
    if (::poll(&p, 1, static_cast<int>(limit.count())) <= 0)
        return false;
    char buf[4096];
    ssize_t n = ::read(fd_.get(), buf, sizeof buf);
    if (n <= 0)
        return false;
    kept_.append(buf, static_cast<std::size_t>(n));
    return true;
}

std::string TestTerminal::receive(std::size_t count, Millis limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (kept_.size() < count) {
        auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
        // When time runs out, receive returns fewer than count bytes.
        if (left.count() <= 0 || !readSome(left))
            break;
    }
    std::string out = kept_.substr(0, count);
    kept_.erase(0, out.size());
    return out;
}

std::string TestTerminal::waitFor(std::string_view marker, Millis limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The buffer is searched before each read, so a marker that arrived during an earlier call
        // is found without waiting.
        if (auto at = kept_.find(marker); at != std::string::npos) {
            std::string out = kept_.substr(0, at + marker.size());
            kept_.erase(0, out.size());
            return out;
        }
        auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !readSome(left))
            return {};
    }
}

std::string TestTerminal::drain(Millis quiet, Millis limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    // Stops at the first quiet period of length quiet, or when limit passes.
    while (std::chrono::steady_clock::now() < end && readSome(quiet)) {
    }
    return std::exchange(kept_, {});
}

bool TestTerminal::hungUp(Millis limit) {
    pollfd p{fd(), POLLIN, 0};
    for (auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        // Polls in 20 ms slices. Data that arrives is read and discarded without touching the
        // buffer.
        if (::poll(&p, 1, 20) == 1) {
            if (p.revents & (POLLHUP | POLLERR))
                return true;
            char buf[256];
            if (::read(fd(), buf, sizeof buf) <= 0)
                return true;
        }
    }
    return false;
}

} // namespace simtest
