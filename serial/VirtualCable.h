// A null-modem cable inside the process: what one end writes, the other end reads. Each end's
// modem input lines are set by the test, every operation can be made to fail on demand, and the
// line can be paced to a real speed. Thread-safe throughout.
#pragma once

#include "serial/Port.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace serial {

enum class Operation {
    Open,
    ReadSettings,
    WriteSettings,
    SetQueueSizes,
    Wait,
    QueuedInput,
    Read,
    Write,
    Purge,
    Drain,
    ModemLines,
    SetBreak
};

class VirtualCable : public std::enable_shared_from_this<VirtualCable> {
    struct Token {}; // create() is the only way in, so shared_from_this always works
  public:
    static std::shared_ptr<VirtualCable> create(std::string nameA = "virtual0", std::string nameB = "virtual1");
    VirtualCable(Token, std::string nameA, std::string nameB);

    // Opens end `side` (0 or 1). Fails with EBUSY while that end is open, with EINVAL for a
    // side that does not exist, and with the injected error of Operation::Open.
    std::unique_ptr<Port> openEnd(int side, Status& status);
    const std::string& name(int side) const;
    bool isOpen(int side) const;

    // What `side` reads from modemLines(); raising CTS releases a write held by the handshake.
    void setModemLines(int side, ModemLines lines);
    bool breakOn(int side) const;          // BREAK currently held by `side`
    LineSettings settings(int side) const; // last settings written by `side` (defaults first)

    // Every `op` on end `side` fails with `err` until cleared.
    void setFailure(int side, Operation op, int err);
    void clearFailure(int side, Operation op);

    // Bytes arrive for `side` to read at once, as if the far end had written them.
    void inject(int side, const std::vector<std::uint8_t>& bytes);
    // Bytes `side` wrote that the far end has not read (arrived or still on the line), taken out.
    std::vector<std::uint8_t> takeWritten(int side);
    // Bytes that have arrived at `side` and wait to be read.
    std::size_t queued(int side) const;

    // 0: bytes arrive at once. Otherwise each byte takes 10 bit times of this speed to arrive.
    void setPacing(unsigned bitsPerSecond);
    // 0: no limit. Otherwise a write waits while this many bytes are on their way to, or wait
    // at, the far end, like a full driver buffer.
    void setWriteLimit(std::size_t bytes);

    // The line's clock stands still from now on and moves only by advanceTime(), so a test of a
    // paced line sees exactly the bytes due at each moment however slowly the machine runs.
    // Time-outs of the port's operations still run on the real clock.
    void stopTime();
    void advanceTime(std::chrono::steady_clock::duration step);
    // The line's clock: the real one, or where it stands while stopped. A port's rest() counts
    // this clock, so with time stopped it lasts until advanced past its end.
    std::chrono::steady_clock::time_point lineTime() const;
    // The port of `side` rests (see Port::rest) and its rest has not reached its end yet: it will
    // not read before the line's time moves on.
    bool resting(int side) const;

  private:
    friend class VirtualPort;
    friend class VirtualPortProvider;
    using Clock = std::chrono::steady_clock;

    // Bytes sent in one write, arriving one by one from `start` at `perByte` intervals.
    struct Chunk {
        std::vector<std::uint8_t> bytes;
        std::size_t taken = 0;
        Clock::time_point start;
        Clock::duration perByte{};
    };

    struct End {
        std::string name;
        bool open = false;
        std::uint64_t session = 0; // tells a port of an earlier opening from the current one
        bool interrupted = false;
        LineSettings settings;
        ModemLines lines;
        bool breakOn = false;
        std::map<Operation, int> failures;
        std::deque<Chunk> inbound;                  // on the way to, or waiting at, this end
        Clock::time_point lineFreeAt;               // when this end's transmitter is idle again
        std::optional<Clock::time_point> restUntil; // the end of the port's rest, while it rests
    };

    std::unique_ptr<Port> openEndAs(int side, std::string portName, Status& status);

    // All of these expect mutex_ held.
    Clock::time_point lineNow() const { return timeStopped_ ? stoppedAt_ : Clock::now(); }
    // The real moment to wake for a line time; never while the line's clock stands still
    // (advanceTime() wakes every waiter).
    Clock::time_point wakeFor(Clock::time_point lineTime) const {
        return timeStopped_ ? Clock::time_point::max() : lineTime;
    }
    static bool validSide(int side) { return side == 0 || side == 1; }
    int failureOf(int side, Operation op) const;
    std::size_t arrived(int side, Clock::time_point now) const;
    std::size_t inFlight(int side) const;
    Clock::time_point nextArrival(int side) const;
    std::size_t takeArrived(int side, std::uint8_t* buffer, std::size_t capacity, Clock::time_point now);
    void send(int from, const std::uint8_t* data, std::size_t count, Clock::time_point now);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::array<End, 2> ends_;
    unsigned pacing_ = 0;
    std::size_t writeLimit_ = 0;
    bool timeStopped_ = false;
    Clock::time_point stoppedAt_;
};

class Doorbell;

// Ports by name, each an end of some cable.
// A test can unplug a port (its open port fails as a vanished device does) and plug one in,
// under another name if it likes, with the identity of a USB device; plugging in wakes the
// providers' arrival watchers.
//
// Threads: any thread; each arrivals object it hands out belongs to its caller's thread.
class VirtualPortProvider : public PortProvider {
  public:
    void add(std::string name, std::shared_ptr<VirtualCable> cable, int side);
    // `identity.name` is set to `name`; Kind::Path identities are the name alone. Adding an end
    // that was unplugged before plugs it in again: its open port, if any, must be closed first.
    void add(std::string name, std::shared_ptr<VirtualCable> cable, int side, PortIdentity identity);
    // The device leaves: every operation of an open port of it but closing fails with EIO (its
    // wait too), and the name is no longer listed. False when no such name.
    bool unplug(const std::string& name);
    std::unique_ptr<Port> open(const std::string& name, Status& status) override;
    std::vector<std::string> list() override; // names in natural order
    PortIdentity identify(const std::string& name) override;
    std::string locate(const PortIdentity& identity) override;
    // An eventfd rung by every add() from now on.
    std::unique_ptr<DeviceArrivals> watchArrivals(const PortIdentity& identity, std::string& error) override;

  private:
    struct Entry {
        std::shared_ptr<VirtualCable> cable;
        int side = 0;
        PortIdentity identity;
    };
    struct End {
        std::weak_ptr<VirtualCable> cable;
        int side = 0;
    };
    std::mutex mutex_;
    std::map<std::string, Entry> entries_;
    std::vector<End> unplugged_;                     // ends whose operations unplug() made fail
    std::vector<std::weak_ptr<Doorbell>> doorbells_; // of the arrivals objects handed out
};

} // namespace serial
