/*
 * Implements one opened end of a VirtualCable as a Port. Every method takes the cable's single
 * mutex. Before touching the end's state, it checks through mine() that the end is still open
 * under this port's session, and through admit() that no failure is injected for the operation.
 * The blocking calls (waitForInput, rest, write, drain) loop on the cable's shared condition
 * variable and re-check ownership each time they wake. Any change another waiter could be waiting
 * for is followed by notify_all. Bytes arrive by the cable's line clock, so waiters also wake at
 * the next scheduled arrival, not only on notification.
 */
#include "serial/VirtualPort.h"

#include "serial/Deadline.h"
#include "serial/SettingsValidation.h"

#include <algorithm>
#include <cerrno>

namespace serial {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for a change of the cable, or until `wake` if that comes first (max: no time limit).
void waitUntil(std::condition_variable& changed, std::unique_lock<std::mutex>& held, Clock::time_point wake) {
    // max() stands for no limit, so an untimed wait is used instead of a deadline at the very end
    // of the clock's range.
    if (wake == Clock::time_point::max())
        changed.wait(held);
    else
        changed.wait_until(held, wake);
}

// Returned whenever this opening no longer owns its end, whether it was closed through this port
// or reopened under another session.
Status closedStatus() {
    return Status::failure(ECANCELED, "порт закрыт");
}

} // namespace

VirtualPort::VirtualPort(std::shared_ptr<VirtualCable> cable, int side, std::uint64_t session, std::string name)
    : cable_(std::move(cable)), side_(side), session_(session), name_(std::move(name)) {}

VirtualPort::~VirtualPort() {
    close();
}

// Reopening the end under a new session makes an older port see itself closed, even though the end
// is open.
bool VirtualPort::mine() const {
    return end().open && end().session == session_;
}

// Ownership is checked first, so a closed port reports the closed status rather than any errno
// injected for the operation.
Status VirtualPort::admit(Operation op) const {
    if (!mine())
        return closedStatus();
    if (const int err = cable_->failureOf(side_, op); err != 0)
        return Status::fromErrno(err);
    return Status::ok();
}

// Returns false only when the deadline had passed before waiting. An expired or spurious wait
// still returns true, and the caller's loop finds the timeout on its next call.
bool VirtualPort::waitChange(Lock& held, const Deadline& deadline) const {
    if (deadline.unlimited()) {
        cable_->changed_.wait(held);
        return true;
    }
    if (Clock::now() >= deadline.end())
        return false;
    cable_->changed_.wait_until(held, deadline.end());
    return true;
}

bool VirtualPort::isOpen() const {
    auto held = lock();
    return mine();
}

// Only the open flag changes; nothing queued in the cable is touched. notify_all wakes waiters of
// both ends, so blocked calls of this opening see mine() false and return.
void VirtualPort::close() {
    auto held = lock();
    if (!mine())
        return;
    end().open = false;
    cable_->changed_.notify_all();
}

Status VirtualPort::readSettings(LineSettings& out) {
    auto held = lock();
    Status status = admit(Operation::ReadSettings);
    if (status)
        out = end().settings;
    return status;
}

Status VirtualPort::writeSettings(const LineSettings& settings) {
    auto held = lock();
    Status status = admit(Operation::WriteSettings);
    if (status)
        status = validateLineSettings(settings);
    // Settings change only when both admit and validation succeed; invalid settings leave the old
    // ones in place.
    if (status) {
        end().settings = settings;
        cable_->changed_.notify_all(); // the handshake may have been switched off
    }
    return status;
}

// The sizes are ignored: the call only reports whether the operation is admitted.
Status VirtualPort::setQueueSizes(std::size_t, std::size_t) {
    auto held = lock();
    return admit(Operation::SetQueueSizes);
}

// Checks run in a fixed order on every pass: closed, interrupt, injected failure, data, timeout. A
// byte that has arrived is therefore reported as Ready even when the deadline has already passed.
WaitResult VirtualPort::waitForInput(int timeoutMs, Status* failure) {
    const Deadline deadline(timeoutMs);
    auto held = lock();
    for (;;) {
        if (!mine())
            return WaitResult::Closed;
        // A taken interrupt is reported as Closed, just like a real close.
        if (takeInterrupt())
            return WaitResult::Closed;
        if (const int err = cable_->failureOf(side_, Operation::Wait); err != 0) {
            if (failure)
                *failure = Status::fromErrno(err);
            return WaitResult::Failed;
        }
        // Counts only bytes whose arrival time on the line clock has been reached; bytes still in
        // flight do not make the port ready.
        if (cable_->arrived(side_, cable_->lineNow()) > 0)
            return WaitResult::Ready;
        if (!deadline.unlimited() && Clock::now() >= deadline.end())
            return WaitResult::Timeout;
        // Paced bytes arrive without anyone notifying: wake for the next one as well.
        waitUntil(cable_->changed_, held,
                  std::min(cable_->wakeFor(cable_->nextArrival(side_)),
                           deadline.unlimited() ? Clock::time_point::max() : deadline.end()));
    }
}

// Sleeps on the line clock, and a negative timeout counts as 0. For example, timeoutMs -5 gives
// until == lineNow(), so the first pass returns Timeout at once unless an interrupt is pending.
// restUntil is recorded on the end for the length of the rest.
WaitResult VirtualPort::rest(int timeoutMs) {
    auto held = lock();
    if (!mine())
        return WaitResult::Closed;
    const Clock::time_point until = cable_->lineNow() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    end().restUntil = until;
    for (;;) {
        if (!mine())
            return WaitResult::Closed; // the end belongs to another opening now: leave it alone
        const bool interrupted = takeInterrupt();
        if (!interrupted && cable_->lineNow() < until) {
            waitUntil(cable_->changed_, held, cable_->wakeFor(until));
            continue;
        }
        // Reached only while this opening still owns the end, so a newer opening's restUntil is
        // never cleared here.
        end().restUntil.reset();
        return interrupted ? WaitResult::Closed : WaitResult::Timeout;
    }
}

// The interrupt is one-shot: taking it clears the flag, so it ends one wait only.
bool VirtualPort::takeInterrupt() const {
    if (!end().interrupted)
        return false;
    end().interrupted = false;
    return true;
}

void VirtualPort::interruptWait() {
    auto held = lock();
    if (!mine())
        return;
    end().interrupted = true;
    cable_->changed_.notify_all();
}

// Drops an interrupt no wait has taken yet, so the next wait is not ended by an old one.
void VirtualPort::clearInterrupt() {
    auto held = lock();
    if (mine())
        end().interrupted = false;
}

// count is zeroed before anything else, so it reads 0 on every failure.
Status VirtualPort::queuedInput(std::size_t& count) {
    count = 0;
    auto held = lock();
    Status status = admit(Operation::QueuedInput);
    if (status)
        count = cable_->arrived(side_, cable_->lineNow());
    return status;
}

Status VirtualPort::read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    auto held = lock();
    Status status = admit(Operation::Read);
    // With capacity 0, only the admit status is returned: nothing is taken and no one is woken.
    if (status && capacity > 0) {
        got = cable_->takeArrived(side_, buffer, capacity, cable_->lineNow());
        cable_->changed_.notify_all(); // a writer held by the limit may go on
    }
    return status;
}

// How many bytes a write may put on the line now.
std::size_t VirtualPort::room() const {
    // With CTS flow control on and CTS low, nothing may be sent. A writeLimit_ of 0 means no
    // limit. Otherwise room is the limit minus the bytes in flight toward the far end: a limit of
    // 64 with 40 in flight gives 24, and with 70 in flight gives 0.
    const bool heldByCts = end().settings.ctsOutputFlow && !end().lines.cts;
    if (heldByCts)
        return 0;
    if (cable_->writeLimit_ == 0)
        return static_cast<std::size_t>(-1);
    const std::size_t pending = cable_->inFlight(1 - side_);
    return cable_->writeLimit_ > pending ? cable_->writeLimit_ - pending : 0;
}

// Sends what room() allows, then waits for a change (a read at the far end, new settings, CTS) and
// tries again until everything is written. On timeout or failure, `written` still reports the
// partial progress. For example, with count 100 and room 24, the first pass sends 24 and then
// waits.
Status VirtualPort::write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs) {
    written = 0;
    const Deadline deadline(timeoutMs);
    auto held = lock();
    while (true) {
        if (Status status = admit(Operation::Write); !status)
            return status;
        const std::size_t n = std::min(count - written, room());
        cable_->send(side_, data + written, n, cable_->lineNow());
        written += n;
        if (written == count)
            return Status::ok();
        if (!waitChange(held, deadline))
            return Status::failure(ETIMEDOUT, "запись не завершилась за отведённое время");
    }
}

Status VirtualPort::purge(unsigned flags) {
    auto held = lock();
    Status status = admit(Operation::Purge);
    if (!status)
        return status;
    const auto now = cable_->lineNow();
    // Drops everything queued toward this end, including bytes still in flight.
    if ((flags & PurgeInput) != 0)
        end().inbound.clear();
    if ((flags & PurgeOutput) != 0) {
        // What is still on its way out never leaves; what has arrived stays with the far end.
        auto& far = cable_->ends_[1 - side_].inbound;
        // The far end keeps only what has already arrived, repacked into one chunk stamped now.
        // Resetting lineFreeAt lets the next write start at once instead of queuing behind the
        // purged bytes.
        std::vector<std::uint8_t> arrived(cable_->arrived(1 - side_, now));
        cable_->takeArrived(1 - side_, arrived.data(), arrived.size(), now);
        far.clear();
        if (!arrived.empty())
            far.push_back(VirtualCable::Chunk{std::move(arrived), 0, now, {}});
        end().lineFreeAt = now;
    }
    cable_->changed_.notify_all();
    return status;
}

// Returns once no arrival is scheduled toward the far end, meaning every written byte has reached
// it, read or not. A close or injected failure ends the wait with that status.
Status VirtualPort::drain() {
    auto held = lock();
    for (;;) {
        if (Status status = admit(Operation::Drain); !status)
            return status;
        const auto next = cable_->nextArrival(1 - side_);
        if (next == Clock::time_point::max())
            return Status::ok();
        waitUntil(cable_->changed_, held, cable_->wakeFor(next));
    }
}

Status VirtualPort::modemLines(ModemLines& out) {
    auto held = lock();
    Status status = admit(Operation::ModemLines);
    if (status)
        out = end().lines;
    return status;
}

Status VirtualPort::setBreak(bool on) {
    auto held = lock();
    Status status = admit(Operation::SetBreak);
    // Only the flag on the end is recorded.
    if (status)
        end().breakOn = on;
    return status;
}

} // namespace serial
