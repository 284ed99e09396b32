// Vantel's port session, without any widget: the connection (the port, the one write path, the
// settings and lines), the reader's life, the receive router (where received bytes go: the mode
// and the receivers subscribed to each mode, which the session keeps while a transfer or an
// upload holds the exchange) and the open/release sequences.
// The main window shows what it holds; the other parts subscribe to it.
//
// Threads: every method runs on the GUI thread (the thread of `gui`), but for those marked
// "any thread". The reader thread calls nothing here itself; it posts its chunks and reports to
// the GUI thread, and a tap may write through connection() from it.
#pragma once

#include "serial/Port.h"
#include "terminal/Connection.h"
#include "terminal/HandOverPacer.h"
#include "terminal/ReceiveMode.h"
#include "terminal/ReceiveRouter.h"
#include "terminal/Subscription.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QObject;

namespace platform {
class DeviceReturnWatch;
}

namespace terminal {

class ReaderTap;
class TReadTheart;

class Session {
  public:
    using Receiver = ReceiveRouter::Receiver;
    using Reporter = std::function<void(const QString& message)>;

    using SettingChange = Connection::SettingChange;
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

    Connection& connection() { return connection_; }
    const Connection& connection() const { return connection_; }

    // The port.
    std::vector<serial::PortEntry> portEntries() const; // what the port list shows
    // Opens `name` and uses it from now on. A port already open is released only once the new
    // one has opened (or first, when it is the same port); on failure it stays open and in use.
    // On failure openFailure() gives the system's reason in parentheses and, for a device of a
    // group the user is not in, which group to join.
    bool open(const std::string& name);
    // The same on a thread of its own, for a port whose opening waits (a network port: the name
    // lookup, the connection, the server's answers). `done(opened)` runs on the GUI thread when
    // it has ended, unless it was called off first; meanwhile the port in use stays in use.
    void openInBackground(const std::string& name, std::function<void(bool opened)> done);
    bool opening() const { return pendingOpen_ != nullptr; }
    // Calls an opening off at once; a port it opens after all is closed and dropped.
    void cancelOpening();
    const QString& openFailure() const { return openFailure_; }
    // The driver's queues and a purge of both directions, then the reader starts.
    Preparation prepareOpenedPort();
    // Stops the reader (what it read is still delivered) and closes the port. A write held off
    // by the line does not hold it up.
    void release();
    // The program ends: the reader stops, nothing more is delivered, the port closes.
    void shutDown();
    // `lost` runs once when the open port's device has gone (unplugged, the far end closed, the
    // server ended), after the port was released and the parts were told (whenPortLost), with
    // the message to show; awaitingReturn() then says whether the session waits for it.
    void onDeviceLost(Reporter lost) { deviceLost_ = std::move(lost); }
    // `lost` runs when the open port's device has gone, before the message: a transfer, an
    // upload, a script or a test that uses the port ends with its own message.
    [[nodiscard]] Subscription whenPortLost(std::function<void()> lost);

    // Reopening by itself. When on, a port whose device went away is waited for without
    // polling, and opened again with the line settings it had (speed, format, DTR/RTS, flow
    // control) as soon as a device of the same identity is there (see serial/PortIdentity.h).
    // A port lost again, while still there, within two seconds of two reopenings in a row is
    // not waited for.
    void setReopenAutomatically(bool on);
    bool reopensAutomatically() const { return reopen_; }
    bool awaitingReturn() const { return returnWatch_ != nullptr; }
    // The port being waited for (its name when it went away, and what it is).
    const serial::PortIdentity& awaitedPort() const { return awaited_; }
    // "Освободить порт", another port chosen, the check box off: the waiting ends.
    void stopAwaiting();
    // `returned(name)` runs when the waited-for port has opened again by `name` with its
    // settings, before its reader starts (prepareOpenedPort is the caller's, as after open()).
    void onDeviceReturned(std::function<void(const std::string& name)> returned) {
        deviceReturned_ = std::move(returned);
    }
    // Arrivals are looked at again this often while a device is there but does not open, and a
    // network server is tried this often.
    void setReturnRetryMs(int ms) { returnRetryMs_ = ms; }
    // How many times the waiting asked where the device is (0 when not waiting).
    int returnLooks() const;
    bool isOpen() const { return connection_.isOpen(); }                      // any thread
    std::shared_ptr<serial::Port> port() const { return connection_.port(); } // any thread
    // These wait for a network server's confirmation off the GUI thread (see OffThread.h).
    bool purge();
    bool setBreak(bool hold);
    std::optional<serial::LineSettings> settings() const { return connection_.settings(); }
    // Reads the settings, lets `change` (GUI thread) change them and writes them back.
    SettingChange changeSettings(const std::function<void(serial::LineSettings&)>& change);
    std::optional<serial::ModemLines> pollModemLines() { return connection_.pollModemLines(); }
    bool ctsOn() const { return connection_.ctsOn(); }
    bool dcdOn() const { return connection_.dcdOn(); }
    const std::atomic<bool>& ctsFlag() const { return connection_.ctsFlag(); }
    const std::atomic<bool>& ctsHandshakeFlag() const { return connection_.ctsHandshakeFlag(); }
    void noteCtsHandshake(bool on) { connection_.noteCtsHandshake(on); }

    // The reader. It may be started and stopped any number of times on one open port.
    void startReader();
    void stopReader();
    bool readerRunning() const { return reader_ != nullptr; }
    // Delivers every chunk the reader has queued right now.
    void deliverPending();
    // In the modes that print (Terminal, ScriptLog, Test) received bytes wake the GUI thread at
    // most once a frame (HandOverPacer); `clock` times the frames of the readers started from now
    // on (the real clock when empty).
    void setFrameClock(HandOverPacer::Now clock) { frameClock_ = std::move(clock); }
    // Hand-overs of received bytes so far, whatever their mode: a part that waits for the
    // modem's answer remembers the count and waits for it to move on. Read only.
    const std::atomic<std::uint64_t>& replies() const { return router_.replies(); }
    // `tap` sees each chunk on the reader thread, of this reader and the next ones.
    [[nodiscard]] Subscription attachTap(std::shared_ptr<ReaderTap> tap);

    // Where received bytes go. A mode change first delivers what was read before it. While a
    // part holds the exchange (Connection::claim) the mode stays that part's: a change to
    // another mode is refused (false).
    ReceiveMode mode() const { return router_.mode(); }
    bool setMode(ReceiveMode mode);
    // A tab was chosen: the mode changes and the subscribers' `entered` run, in the order they
    // subscribed; false (and nothing runs) when refused as above.
    bool enterMode(ReceiveMode mode);
    // `receive` gets every chunk delivered while `mode` is on (either may be empty).
    [[nodiscard]] Subscription subscribe(ReceiveMode mode, Receiver receive, std::function<void()> entered = {}) {
        return router_.subscribe(mode, std::move(receive), std::move(entered));
    }
    // One chunk of received bytes, routed by the mode.
    void dispatch(const std::uint8_t* bytes, std::size_t count) { router_.dispatch(bytes, count); }

    // Every byte delivered and every byte written in this session.
    std::uint64_t receivedBytes() const { return router_.receivedBytes(); }
    std::uint64_t sentBytes() const { return connection_.sentBytes(); } // any thread

    // Any thread: writes all bytes as one block; true when the port took them all (see
    // Connection::write). The link may be far slower than the port: the write gives up only when
    // no byte was taken for the time-out.
    bool writePort(const std::uint8_t* data, std::size_t count) {
        return connection_.write(data, count) == Connection::WriteResult::Written;
    }

  private:
    struct PendingOpen;
    void openOffThread(const std::string& name, std::function<void(bool opened)> done);
    void awaitReturn();
    bool reopen(const std::string& name);
    Subscription cancelling(std::function<void()> cancel);
    void beginOpening(const std::string& name);
    bool adopt(const std::string& name, std::shared_ptr<serial::Port> opened, const serial::Status& status);
    void closePort();
    void deviceLost(const QString& message);
    bool modeAllowed(ReceiveMode mode) const;
    static bool pacedMode(ReceiveMode mode);
    template <typename Work> auto confirmed(Work work) -> decltype(work());

    serial::PortProvider& ports_;
    QObject* gui_;
    Reporter report_;
    Reporter deviceLost_;

    Connection connection_;
    QString openFailure_;
    std::shared_ptr<PendingOpen> pendingOpen_;
    std::unique_ptr<TReadTheart> reader_;
    std::shared_ptr<ReaderTap> tap_;
    HandOverPacer::Now frameClock_;
    bool closing_ = false;

    ReceiveRouter router_;

    std::vector<std::shared_ptr<std::function<void()>>> portLost_;
    bool reopen_ = false;
    int returnRetryMs_ = 1000;
    serial::PortIdentity identity_;                // of the port in use
    std::optional<serial::LineSettings> settings_; // the port's settings as last written or read
    serial::PortIdentity awaited_;
    std::optional<serial::LineSettings> awaitedSettings_;
    std::unique_ptr<platform::DeviceReturnWatch> returnWatch_;
    bool reopeningOffThread_ = false;
    std::optional<std::chrono::steady_clock::time_point> returnedAt_; // the last reopening
    int quickLosses_ = 0; // losses in a row that came right after a reopening
    std::function<void(const std::string&)> deviceReturned_;

    // Ends the subscriptions' reach into this session when it goes.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace terminal
