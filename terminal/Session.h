// Vantel's port session, without any widget: the port handle, the reader's life, where received
// bytes go (the receive mode and the receivers subscribed to each mode), the byte counters, the
// write with its bounded wait, the open/release and setting sequences and the baud switch's
// state. The main window shows what it holds; the other parts subscribe to it.
#pragma once

#include "serial/Port.h"
#include "terminal/ReceiveMode.h"

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace terminal {

class ReaderTap;
class TReadTheart;

// Holds a subscription (or an attachment) and ends it when destroyed or reset. Safe to outlive
// the session that gave it.
class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    void reset();

  private:
    std::function<void()> cancel_;
};

class Session {
  public:
    using Receiver = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
    using Reporter = std::function<void(const QString& message)>;

    // The result of a setting sequence: read the port's settings, change them, write them back.
    struct SettingChange {
        enum class Outcome { Written, ReadFailed, WriteFailed };
        Outcome outcome = Outcome::Written;
        std::string reason; // the system's reason of a failed write
        explicit operator bool() const { return outcome == Outcome::Written; }
    };
    // What preparing a just opened port did not manage.
    struct Preparation {
        bool queueSizesSet = true;
        bool purged = true;
    };

    // `gui` is the object on whose thread received bytes are delivered and the reader's reports
    // are shown; `writeTimeoutMs` ends a write when the port has taken no byte for that long.
    Session(serial::PortProvider& ports, int writeTimeoutMs, QObject* gui, Reporter report);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The port.
    std::vector<std::string> portNames() const;
    // Opens `name`; on failure openFailure() gives the system's reason in parentheses and, for a
    // device of a group the user is not in, which group to join.
    bool open(const std::string& name);
    const QString& openFailure() const { return openFailure_; }
    // The driver's queues and a purge of both directions, then the reader starts.
    Preparation prepareOpenedPort();
    // Stops the reader (what it read is still delivered) and closes the port.
    void release();
    // The program ends: the reader stops, nothing more is delivered, the port closes.
    void shutDown();
    bool isOpen() const { return port() != nullptr; }
    std::shared_ptr<serial::Port> port() const; // any thread
    bool purge();
    bool setBreak(bool hold);

    // The settings the port holds; nullopt when there is no port or they cannot be read.
    std::optional<serial::LineSettings> settings() const;
    SettingChange changeSettings(const std::function<void(serial::LineSettings&)>& change);
    // Reads CTS, DSR, RING and DCD and keeps CTS and DCD for the other threads.
    std::optional<serial::ModemLines> pollModemLines();
    bool ctsOn() const { return ctsOn_; }
    bool dcdOn() const { return dcdOn_; }
    const std::atomic<bool>& ctsFlag() const { return ctsOn_; }
    // Whether the CTS handshake is on, for the threads that send under it.
    const std::atomic<bool>& ctsHandshakeFlag() const { return ctsHandshake_; }
    void noteCtsHandshake(bool on) { ctsHandshake_ = on; }

    // The baud switch between 115200 and 9600: the modem is told its new speed first and the
    // port follows when the modem has had time to answer at the old one.
    bool atHighSpeed() const { return atHighSpeed_; }
    // A speed the port holds or the user chose: 9600 and 115200 set the switch's side.
    void noteSpeed(std::uint32_t baud);
    // The command for the modem when the switch may go (CTS on and the list not already at the
    // target speed); the switch is then pending until finishBaudSwitch().
    std::optional<std::string> beginBaudSwitch(std::string_view shownSpeed);
    bool baudSwitchPending() const { return baudSwitchPending_; }
    SettingChange finishBaudSwitch();

    // The reader.
    void startReader();
    void stopReader();
    bool readerRunning() const { return reader_ != nullptr; }
    // Delivers every chunk the reader has queued right now.
    void deliverPending();
    std::atomic<bool>& replyReceived() { return replyReceived_; }
    // `tap` sees each chunk on the reader thread, of this reader and the next ones.
    [[nodiscard]] Subscription attachTap(std::shared_ptr<ReaderTap> tap);

    // Where received bytes go. A mode change first delivers what was read before it.
    ReceiveMode mode() const { return mode_; }
    void setMode(ReceiveMode mode);
    // A tab was chosen: the mode changes and the subscribers' `entered` run, in the order they
    // subscribed.
    void enterMode(ReceiveMode mode);
    // `receive` gets every chunk delivered while `mode` is on (either may be empty).
    [[nodiscard]] Subscription subscribe(ReceiveMode mode, Receiver receive, std::function<void()> entered = {});
    // One chunk of received bytes, routed by the mode.
    void dispatch(const std::uint8_t* bytes, std::size_t count);

    // Every byte delivered and every byte written in this session.
    std::uint64_t receivedBytes() const { return receivedBytes_; }
    std::uint64_t sentBytes() const { return sentBytes_; }

    // Writes all bytes, from any thread; true when the port took them all. The link may be far
    // slower than the port: the write gives up only when no byte was taken for the time-out.
    bool writePort(const std::uint8_t* data, std::size_t count);

  private:
    struct Listener;
    Subscription cancelling(std::function<void()> cancel);

    serial::PortProvider& ports_;
    const int writeTimeoutMs_;
    QObject* gui_;
    Reporter report_;

    std::shared_ptr<serial::Port> port_;
    mutable std::mutex portMutex_; // the pointer is read by the sending threads
    QString openFailure_;
    std::unique_ptr<TReadTheart> reader_;
    std::shared_ptr<ReaderTap> tap_;
    std::atomic<bool> replyReceived_{false};
    bool closing_ = false;

    ReceiveMode mode_ = ReceiveMode::Terminal;
    std::vector<std::shared_ptr<Listener>> listeners_;

    std::atomic<bool> ctsOn_{false};
    std::atomic<bool> dcdOn_{false};
    std::atomic<bool> ctsHandshake_{false};
    bool atHighSpeed_ = true;
    bool baudSwitchPending_ = false;

    std::uint64_t receivedBytes_ = 0;
    std::atomic<std::uint64_t> sentBytes_{0};
    // Ends the subscriptions' reach into this session when it goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace terminal
