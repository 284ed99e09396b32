/*
 * Holds the shared port behind a mutex and passes every writer through write(). write() checks the
 * exchange's owner before and after taking the line, counts the offered bytes, then hands the
 * block to writeAll and, on success, to the single observer. writeAll writes in slices of at most
 * ten milliseconds, so cancelWrites takes hold quickly, and it fails only once no byte has moved
 * for the time-out. claim() and observeWrites() return Subscriptions whose release does nothing
 * once the Connection is gone, which is tracked through a weak pointer to alive_. The other calls
 * copy the port pointer and return false, nullopt or WriteFailed when there is none.
 */
#include "terminal/Connection.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace terminal {

namespace {
// A held-off write looks up this often whether it has been cancelled.
constexpr int WriteSliceMs = 10;
} // namespace

Connection::Connection(int writeTimeoutMs) : writeTimeoutMs_(writeTimeoutMs) {}

void Connection::take(std::shared_ptr<serial::Port> port) {
    std::lock_guard lock(portMutex_);
    port_ = std::move(port);
}

// Moving out leaves port_ empty, so every later port() call sees no port.
std::shared_ptr<serial::Port> Connection::drop() {
    std::lock_guard lock(portMutex_);
    return std::move(port_);
}

// Returns a copy, so the caller's port stays alive through its call even if drop() runs meanwhile.
std::shared_ptr<serial::Port> Connection::port() const {
    std::lock_guard lock(portMutex_);
    return port_;
}

Connection::WriteResult Connection::write(const std::uint8_t* data, std::size_t count, ReceiveMode as) {
    // A write is refused only when some part holds the exchange (owner_ is not -1) and it is not
    // the writer: with FileTransfer holding it, a Terminal write is refused and a FileTransfer
    // write goes on.
    auto refused = [this, as] {
        const int owner = owner_;
        return owner >= 0 && owner != static_cast<int>(as);
    };
    if (refused())
        return WriteResult::Refused;
    std::lock_guard line(writeMutex_);
    // The exchange may have been taken while this writer waited for the line.
    if (refused())
        return WriteResult::Refused;
    // Counted before the port is checked, so a write that fails for want of a port still counts; a
    // refused one has already returned.
    sentCount_ += count;
    std::shared_ptr<serial::Port> p = port();
    if (!p || cancelled_)
        return WriteResult::Failed;
    const WriteResult result = writeAll(*p, data, count);
    if (result == WriteResult::Written) {
        // Copied under observerMutex_ and called outside it, so releasing the subscription never
        // waits for the call.
        std::shared_ptr<WriteObserver> observer;
        {
            std::lock_guard held(observerMutex_);
            observer = observer_;
        }
        if (observer)
            (*observer)(data, count, as);
    }
    return result;
}

Subscription Connection::observeWrites(WriteObserver observer) {
    auto shared = std::make_shared<WriteObserver>(std::move(observer));
    {
        std::lock_guard held(observerMutex_);
        observer_ = shared;
    }
    // The handle holds only weak pointers: if the Connection has gone, alive_ cannot be locked and
    // the release does nothing; if a newer observer has replaced this one, the newer one stays.
    return Subscription([this, alive = std::weak_ptr<bool>(alive_), weak = std::weak_ptr<WriteObserver>(shared)] {
        if (!alive.lock())
            return;
        // A write under way may still call it: it keeps its own copy until it returns.
        std::lock_guard held(observerMutex_);
        if (observer_ == weak.lock())
            observer_.reset();
    });
}

Connection::WriteResult Connection::writeAll(serial::Port& port, const std::uint8_t* data, std::size_t count) {
    using Clock = std::chrono::steady_clock;
    auto lastProgress = Clock::now();
    std::size_t done = 0;
    for (;;) {
        if (cancelled_)
            return WriteResult::Failed;
        // With a 1000 ms time-out and 995 ms idle, the slice is 5 ms; at 1000 ms or more it is 0;
        // with a negative time-out every slice is 10 ms.
        const auto idleMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastProgress).count();
        const int slice = writeTimeoutMs_ < 0
                              ? WriteSliceMs
                              : static_cast<int>(std::clamp<long long>(writeTimeoutMs_ - idleMs, 0, WriteSliceMs));
        std::size_t written = 0;
        const serial::Status status = port.write(data + done, count - done, written, slice);
        // What the port reports in `written` is added even on a time-out, so the next slice
        // resumes where this one stopped.
        done += written;
        sentBytes_ += written;
        if (status)
            return WriteResult::Written;
        if (status.code != ETIMEDOUT)
            return WriteResult::Failed;
        // The link may be far slower than the port: give up only when nothing moved for the time-out.
        if (written > 0)
            lastProgress = Clock::now();
        else if (writeTimeoutMs_ >= 0 && Clock::now() - lastProgress >= std::chrono::milliseconds(writeTimeoutMs_))
            return WriteResult::Failed;
    }
}

Subscription Connection::claim(ReceiveMode owner) {
    int none = -1;
    // The exchange from -1 lets only one part hold the exchange; a claim made while it is held
    // gets an empty handle.
    if (!owner_.compare_exchange_strong(none, static_cast<int>(owner)))
        return {};
    // Releasing gives the exchange back only if this owner still holds it.
    return Subscription([this, alive = std::weak_ptr<bool>(alive_), owner] {
        if (!alive.lock())
            return;
        int held = static_cast<int>(owner);
        owner_.compare_exchange_strong(held, -1);
    });
}

std::optional<ReceiveMode> Connection::owner() const {
    const int owner = owner_;
    if (owner < 0)
        return std::nullopt;
    return static_cast<ReceiveMode>(owner);
}

bool Connection::purge() {
    std::shared_ptr<serial::Port> p = port();
    return p && p->purge(serial::PurgeBoth);
}

bool Connection::setBreak(bool hold) {
    std::shared_ptr<serial::Port> p = port();
    return p && p->setBreak(hold);
}

std::optional<serial::LineSettings> Connection::settings() const {
    serial::LineSettings s;
    std::shared_ptr<serial::Port> p = port();
    if (!p || !p->readSettings(s))
        return std::nullopt;
    return s;
}

bool Connection::waitsForServer() const {
    std::shared_ptr<serial::Port> p = port();
    return p && serial::isNetworkPortName(p->name());
}

// A missing port or a failed write gives WriteFailed; this function never reports ReadFailed.
Connection::SettingChange Connection::writeSettings(const serial::LineSettings& s) {
    SettingChange result;
    std::shared_ptr<serial::Port> p = port();
    if (!p) {
        result.outcome = SettingChange::Outcome::WriteFailed;
        return result;
    }
    if (serial::Status written = p->writeSettings(s); !written) {
        result.outcome = SettingChange::Outcome::WriteFailed;
        result.reason = written.text;
    }
    return result;
}

std::optional<serial::ModemLines> Connection::pollModemLines() {
    serial::ModemLines lines;
    std::shared_ptr<serial::Port> p = port();
    if (!p || !p->modemLines(lines))
        return std::nullopt;
    // The flags change only on a successful read, so a failed poll leaves the last known values
    // for ctsOn() and dcdOn().
    ctsOn_ = lines.cts;
    dcdOn_ = lines.dcd;
    return lines;
}

} // namespace terminal
