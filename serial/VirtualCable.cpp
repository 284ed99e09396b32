/*
 * Implements the test controls and the opening of a cable's ends. Each method that takes a side
 * checks validSide, except openEndAs, and locks mutex_ before touching the shared End state. A
 * change that a blocked port operation may be waiting on (bytes, lines, failures, time, limit)
 * also notifies changed_. Opening an end increments its session, so a port made by an earlier
 * opening can be told apart from the current one. Times are read through lineNow(), so after
 * stopTime() arrivals and rests move only with advanceTime().
 */
#include "serial/VirtualCable.h"

#include "serial/VirtualPort.h"

#include <algorithm>
#include <cerrno>

namespace serial {

std::shared_ptr<VirtualCable> VirtualCable::create(std::string nameA, std::string nameB) {
    // Token is private, so outside code must come through here, and the cable is always owned by a
    // shared_ptr that openEndAs can share.
    return std::make_shared<VirtualCable>(Token{}, std::move(nameA), std::move(nameB));
}

VirtualCable::VirtualCable(Token, std::string nameA, std::string nameB) {
    ends_[0].name = std::move(nameA);
    ends_[1].name = std::move(nameB);
}

std::unique_ptr<Port> VirtualCable::openEnd(int side, Status& status) {
    // openEndAs indexes without checking, so the side must be validated here first.
    if (!validSide(side)) {
        status = Status::failure(EINVAL, "у кабеля только концы 0 и 1");
        return nullptr;
    }
    return openEndAs(side, ends_[side].name, status);
}

std::unique_ptr<Port> VirtualCable::openEndAs(int side, std::string portName, Status& status) {
    std::lock_guard lock(mutex_);
    End& end = ends_[side];
    // An injected Open failure wins over EBUSY.
    if (const int err = failureOf(side, Operation::Open); err != 0) {
        status = Status::fromErrno(err);
        return nullptr;
    }
    if (end.open) {
        status = Status::fromErrno(EBUSY);
        return nullptr;
    }
    end.open = true;
    // The interrupt and the rest of a previous opening are cleared. Queued inbound bytes and the
    // last settings are kept.
    end.interrupted = false;
    end.restUntil.reset();
    ++end.session;
    status = Status::ok();
    return std::make_unique<VirtualPort>(shared_from_this(), side, end.session, std::move(portName));
}

const std::string& VirtualCable::name(int side) const {
    // An invalid side falls back to side 0's name. No lock is taken; the shown code sets names
    // only in the constructor.
    return ends_[validSide(side) ? side : 0].name;
}

bool VirtualCable::isOpen(int side) const {
    std::lock_guard lock(mutex_);
    return validSide(side) && ends_[side].open;
}

void VirtualCable::setModemLines(int side, ModemLines lines) {
    if (!validSide(side))
        return;
    std::lock_guard lock(mutex_);
    ends_[side].lines = lines;
    changed_.notify_all();
}

bool VirtualCable::breakOn(int side) const {
    std::lock_guard lock(mutex_);
    return validSide(side) && ends_[side].breakOn;
}

LineSettings VirtualCable::settings(int side) const {
    std::lock_guard lock(mutex_);
    return validSide(side) ? ends_[side].settings : LineSettings{};
}

void VirtualCable::setFailure(int side, Operation op, int err) {
    if (!validSide(side))
        return;
    std::lock_guard lock(mutex_);
    // Setting a failure again replaces the error. An error of 0 reads as no failure in failureOf.
    ends_[side].failures[op] = err;
    changed_.notify_all(); // a blocked wait gives the failure at once
}

void VirtualCable::clearFailure(int side, Operation op) {
    if (!validSide(side))
        return;
    std::lock_guard lock(mutex_);
    ends_[side].failures.erase(op);
}

void VirtualCable::inject(int side, const std::vector<std::uint8_t>& bytes) {
    if (!validSide(side) || bytes.empty())
        return;
    std::lock_guard lock(mutex_);
    // The chunk has zero perByte, so all its bytes have arrived at once whatever the pacing. Empty
    // input is ignored so no empty chunk is queued.
    ends_[side].inbound.push_back(Chunk{bytes, 0, lineNow(), Clock::duration::zero()});
    changed_.notify_all();
}

std::vector<std::uint8_t> VirtualCable::takeWritten(int side) {
    std::vector<std::uint8_t> bytes;
    if (!validSide(side))
        return bytes;
    std::lock_guard lock(mutex_);
    // What `side` wrote is queued at the other end, from each chunk's `taken` onward.
    for (const Chunk& chunk : ends_[1 - side].inbound)
        bytes.insert(bytes.end(), chunk.bytes.begin() + static_cast<std::ptrdiff_t>(chunk.taken), chunk.bytes.end());
    ends_[1 - side].inbound.clear();
    // The transmitter becomes free now, so the next paced write starts now instead of after the
    // discarded bytes.
    ends_[side].lineFreeAt = lineNow();
    // This wakes any writer held by the write limit, since the discarded bytes no longer count.
    changed_.notify_all();
    return bytes;
}

std::size_t VirtualCable::queued(int side) const {
    std::lock_guard lock(mutex_);
    // Only bytes that have arrived by the line clock count; bytes still on the line do not.
    return validSide(side) ? arrived(side, lineNow()) : 0;
}

void VirtualCable::setPacing(unsigned bitsPerSecond) {
    std::lock_guard lock(mutex_);
    // This affects only later sends; queued chunks keep their own perByte.
    pacing_ = bitsPerSecond;
}

void VirtualCable::stopTime() {
    std::lock_guard lock(mutex_);
    // A second call keeps the moment of the first.
    if (!timeStopped_)
        stoppedAt_ = Clock::now();
    timeStopped_ = true;
}

std::chrono::steady_clock::time_point VirtualCable::lineTime() const {
    std::lock_guard lock(mutex_);
    return lineNow();
}

bool VirtualCable::resting(int side) const {
    std::lock_guard lock(mutex_);
    return validSide(side) && ends_[side].restUntil && *ends_[side].restUntil > lineNow();
}

void VirtualCable::advanceTime(std::chrono::steady_clock::duration step) {
    std::lock_guard lock(mutex_);
    // This does nothing unless time is stopped. Waiters must be notified because wakeFor gives
    // them no real deadline while the clock stands still.
    if (!timeStopped_)
        return;
    stoppedAt_ += step;
    changed_.notify_all();
}

void VirtualCable::setWriteLimit(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    // A write held under the old limit rechecks against the new one.
    writeLimit_ = bytes;
    changed_.notify_all();
}

} // namespace serial
