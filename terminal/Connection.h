// The open port as every part of Vantel shares it: the one path for bytes to the port, the
// settings, the modem lines and BREAK.
//
// Threads: take() and drop() run on the GUI thread. Everything else may be called from any
// thread: the GUI (typed keys, buttons, scripts, the transfer cores), the array-test sender and
// the reader thread (the XMODEM answer). Writes are serialised: one write() puts all its bytes
// on the line before another writer's first byte, so a block, a command line or a test block is
// never split. While a file transfer or an upload holds the exchange (claim()), only its own
// writes go out; every other writer is refused and told so.
#pragma once

#include "serial/Port.h"
#include "terminal/ReceiveMode.h"
#include "terminal/Subscription.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace terminal {

class Connection {
  public:
    enum class WriteResult {
        Written, // the port took every byte
        Failed,  // no port, the port failed, nothing was taken for the time-out, or writes were cancelled
        Refused, // another part holds the exchange: nothing was written
    };
    // The result of a setting sequence: read the port's settings, change them, write them back.
    struct SettingChange {
        enum class Outcome { Written, ReadFailed, WriteFailed };
        Outcome outcome = Outcome::Written;
        std::string reason; // the system's reason of a failed write
        explicit operator bool() const { return outcome == Outcome::Written; }
    };

    // `writeTimeoutMs` ends a write when the port has taken no byte for that long.
    explicit Connection(int writeTimeoutMs);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // GUI thread: the port in use from now on / no port any more (the caller closes the old one).
    void take(std::shared_ptr<serial::Port> port);
    std::shared_ptr<serial::Port> drop();
    std::shared_ptr<serial::Port> port() const;
    bool isOpen() const { return port() != nullptr; }

    // Writes all bytes as one block. `as` names the part writing: while a part holds the
    // exchange, only writes as that part go out.
    WriteResult write(const std::uint8_t* data, std::size_t count, ReceiveMode as = ReceiveMode::Terminal);
    // GUI thread: `owner` (FileTransfer or Programming) holds the exchange until the handle
    // goes; an empty handle when another part holds it.
    [[nodiscard]] Subscription claim(ReceiveMode owner);
    // The part holding the exchange, if any.
    std::optional<ReceiveMode> owner() const;
    // `observer` sees every block the port took whole, with the part that wrote it, on the
    // writer's thread while the line is still held (so blocks reach it in the order they went
    // out). It must be quick and may not write. One observer at a time; the handle removes it.
    using WriteObserver = std::function<void(const std::uint8_t* data, std::size_t count, ReceiveMode as)>;
    [[nodiscard]] Subscription observeWrites(WriteObserver observer);
    // GUI thread: while on, a write under way ends within a few milliseconds and new writes
    // fail (a reader is being stopped, or the port released, and must not wait for the line).
    void cancelWrites(bool on) { cancelled_ = on; }

    // Bytes the port took in this session.
    std::uint64_t sentBytes() const { return sentBytes_; }
    // The test tab's sent counter: bytes offered to the port since it was reset, counted before
    // the write (a failed write counts too, a refused one does not).
    std::uint64_t sentCount() const { return sentCount_; }
    void resetSentCount() { sentCount_ = 0; }

    bool purge();
    bool setBreak(bool hold);
    // The settings the port holds; nullopt when there is no port or they cannot be read.
    std::optional<serial::LineSettings> settings() const;
    // Writes the settings back (the port may wait for a network server to confirm them).
    SettingChange writeSettings(const serial::LineSettings& settings);
    // Whether the port is on a network serial server, whose confirmations take a while.
    bool waitsForServer() const;

    // Reads CTS, DSR, RING and DCD and keeps CTS and DCD for the other threads.
    std::optional<serial::ModemLines> pollModemLines();
    bool ctsOn() const { return ctsOn_; }
    bool dcdOn() const { return dcdOn_; }
    const std::atomic<bool>& ctsFlag() const { return ctsOn_; }
    // Whether the CTS handshake is on, for the threads that send under it.
    const std::atomic<bool>& ctsHandshakeFlag() const { return ctsHandshake_; }
    void noteCtsHandshake(bool on) { ctsHandshake_ = on; }

  private:
    WriteResult writeAll(serial::Port& port, const std::uint8_t* data, std::size_t count);

    const int writeTimeoutMs_;
    std::shared_ptr<serial::Port> port_;
    mutable std::mutex portMutex_; // the pointer, for the sending threads
    std::mutex writeMutex_;        // one writer on the line at a time
    std::atomic<int> owner_{-1};   // the ReceiveMode holding the exchange, or -1
    std::atomic<bool> cancelled_{false};
    std::atomic<std::uint64_t> sentBytes_{0};
    std::atomic<std::uint64_t> sentCount_{0};
    std::atomic<bool> ctsOn_{false};
    std::atomic<bool> dcdOn_{false};
    std::atomic<bool> ctsHandshake_{false};
    std::mutex observerMutex_;
    std::shared_ptr<WriteObserver> observer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace terminal
