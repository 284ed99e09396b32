#include "terminal/Session.h"

#include "platform/OffThread.h"
#include "platform/PortPermissionHint.h"
#include "terminal/PortSettingsText.h"
#include "terminal/TReadTheart.h"

#include <QMetaObject>

#include <cerrno>
#include <thread>

namespace terminal {

Session::Session(serial::PortProvider& ports, int writeTimeoutMs, QObject* gui, Reporter report)
    : ports_(ports), gui_(gui), report_(std::move(report)), connection_(writeTimeoutMs) {}

Session::~Session() {
    shutDown();
}

Subscription Session::cancelling(std::function<void()> cancel) {
    return Subscription([alive = std::weak_ptr<bool>(alive_), cancel = std::move(cancel)] {
        if (alive.lock())
            cancel();
    });
}

std::vector<std::string> Session::portNames() const {
    return ports_.list();
}

bool Session::open(const std::string& name) {
    beginOpening(name);
    serial::Status status;
    std::unique_ptr<serial::Port> opened = ports_.open(name, status);
    if (!opened && status.code == EBUSY && isOpen()) {
        // Perhaps the port in use under another name (a link to it): let it go and try again.
        release();
        opened = ports_.open(name, status);
    }
    return adopt(name, std::move(opened), status);
}

struct Session::PendingOpen {
    std::atomic<bool> cancelled{false};
    std::thread thread;
};

void Session::openInBackground(const std::string& name, std::function<void(bool opened)> done) {
    beginOpening(name);
    auto pending = std::make_shared<PendingOpen>();
    pendingOpen_ = pending;
    pending->thread = std::thread([this, pending, name, done = std::move(done)] {
        serial::Status status;
        std::shared_ptr<serial::Port> opened = ports_.openCancellable(name, status, pending->cancelled);
        QMetaObject::invokeMethod(
            gui_,
            [this, pending, name, done, opened, status]() mutable {
                // Called off (or the session gone): whatever was opened goes again.
                if (pending->cancelled || pendingOpen_ != pending) {
                    if (opened)
                        opened->close();
                    return;
                }
                pending->thread.join();
                pendingOpen_.reset();
                const bool adopted = adopt(name, std::move(opened), status);
                if (done)
                    done(adopted);
            },
            Qt::QueuedConnection);
    });
}

void Session::beginOpening(const std::string& name) {
    cancelOpening();
    // The same port cannot open twice: it is let go first, and a failure then leaves none.
    if (const std::shared_ptr<serial::Port> held = port(); held && held->name() == name)
        release();
}

void Session::cancelOpening() {
    if (!pendingOpen_)
        return;
    std::shared_ptr<PendingOpen> pending = std::exchange(pendingOpen_, nullptr);
    pending->cancelled = true;
    if (pending->thread.joinable())
        pending->thread.join();
}

bool Session::adopt(const std::string& name, std::shared_ptr<serial::Port> opened, const serial::Status& status) {
    if (!opened) {
        openFailure_ = QString::fromLocal8Bit(status.text.c_str());
        if (!openFailure_.isEmpty())
            openFailure_ = "(" + openFailure_ + ")";
        const std::string hint = platform::PortPermissionHint(status.code, name);
        if (!hint.empty())
            openFailure_ += QStringLiteral("\n") + QString::fromStdString(hint);
        return false;
    }
    openFailure_.clear();
    if (isOpen())
        release();
    connection_.take(std::move(opened));
    return true;
}

Session::Preparation Session::prepareOpenedPort() {
    Preparation done;
    if (std::shared_ptr<serial::Port> p = port()) {
        done.queueSizesSet = bool(p->setQueueSizes(65536, 65536));
        // The character-received event mask and zero read time-outs are how our port works anyway.
        done.purged = purge();
        startReader();
    }
    return done;
}

void Session::release() {
    // Writes held off by the line end now instead of holding the reader's stop up.
    connection_.cancelWrites(true);
    stopReader();
    closePort();
    connection_.cancelWrites(false);
}

void Session::closePort() {
    if (std::shared_ptr<serial::Port> p = connection_.drop())
        p->close();
}

void Session::shutDown() {
    closing_ = true;
    cancelOpening();
    release();
}

void Session::deviceLost(const QString& message) {
    release();
    if (deviceLost_)
        deviceLost_(message);
    else
        report_(message);
}

template <typename Work> auto Session::confirmed(Work work) -> decltype(work()) {
    // A network server may take seconds to confirm: the window goes on drawing meanwhile.
    return connection_.waitsForServer() ? platform::waitOffThread(work) : work();
}

bool Session::purge() {
    return confirmed([this] { return connection_.purge(); });
}

bool Session::setBreak(bool hold) {
    return confirmed([this, hold] { return connection_.setBreak(hold); });
}

Session::SettingChange Session::changeSettings(const std::function<void(serial::LineSettings&)>& change) {
    std::optional<serial::LineSettings> held = connection_.settings();
    if (!held) {
        SettingChange failed;
        failed.outcome = SettingChange::Outcome::ReadFailed;
        return failed;
    }
    change(*held);
    return confirmed([this, s = *held] { return connection_.writeSettings(s); });
}

void Session::startReader() {
    std::shared_ptr<serial::Port> p = port();
    if (!p)
        return;
    stopReader();
    ReaderOptions options;
    options.tap = tap_;
    options.lost = [this](const QString& message) { deviceLost(message); };
    options.paced = pacedMode(router_.mode());
    options.frameClock = frameClock_;
    reader_ = std::make_unique<TReadTheart>(
        p, gui_, [this](const std::uint8_t* bytes, std::size_t count) { dispatch(bytes, count); }, report_,
        std::move(options));
}

void Session::stopReader() {
    if (!reader_)
        return;
    connection_.cancelWrites(true);
    // What was read before the release is still delivered, unless the program ends.
    if (closing_) {
        reader_->abandon();
    } else {
        reader_->stop();
        reader_->deliverPending();
    }
    connection_.cancelWrites(false);
    reader_.reset();
}

void Session::deliverPending() {
    if (reader_)
        reader_->deliverPending();
}

Subscription Session::attachTap(std::shared_ptr<ReaderTap> tap) {
    tap_ = tap;
    if (reader_)
        reader_->setTap(tap_);
    return cancelling([this, attached = std::weak_ptr<ReaderTap>(tap)] {
        if (tap_ != attached.lock())
            return;
        tap_.reset();
        if (reader_)
            reader_->setTap(nullptr);
    });
}

bool Session::pacedMode(ReceiveMode mode) {
    // What is printed is seen a frame at a time; the transfer cores answer what they get at once.
    return mode != ReceiveMode::FileTransfer && mode != ReceiveMode::Programming;
}

bool Session::modeAllowed(ReceiveMode mode) const {
    const std::optional<ReceiveMode> owner = connection_.owner();
    return !owner || *owner == mode;
}

bool Session::setMode(ReceiveMode mode) {
    if (!modeAllowed(mode))
        return false;
    // Bytes read before the change go where they would have gone then.
    deliverPending();
    router_.setMode(mode);
    if (reader_)
        reader_->setPaced(pacedMode(mode));
    return true;
}

bool Session::enterMode(ReceiveMode mode) {
    if (!setMode(mode))
        return false;
    router_.entered(mode);
    return true;
}

} // namespace terminal
