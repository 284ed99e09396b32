#include "terminal/Session.h"

#include "platform/DeviceReturnWatch.h"
#include "platform/OffThread.h"
#include "platform/PortPermissionHint.h"
#include "terminal/PortSettingsText.h"
#include "terminal/TReadTheart.h"

#include <QMetaObject>

#include <cerrno>
#include <chrono>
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

std::vector<serial::PortEntry> Session::portEntries() const {
    return ports_.describe();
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
    openOffThread(name, std::move(done));
}

void Session::openOffThread(const std::string& name, std::function<void(bool opened)> done) {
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
    // The user chose a port: a device awaited is no longer.
    stopAwaiting();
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
    identity_ = ports_.identify(name);
    connection_.take(std::move(opened));
    settings_ = connection_.settings();
    return true;
}

Session::Preparation Session::prepareOpenedPort() {
    Preparation done;
    if (std::shared_ptr<serial::Port> p = port()) {
        done.queueSizesSet = bool(p->setQueueSizes(65536, 65536));
        // The character-received event mask and zero read time-outs are how our port works anyway.
        done.purged = purge();
        settings_ = connection_.settings();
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
    stopAwaiting();
    cancelOpening();
    release();
}

void Session::deviceLost(const QString& message) {
    awaited_ = identity_;
    awaitedSettings_ = settings_;
    release();
    // A device that fails again at once after each return while it stays there (its reads
    // fail) is not waited for a third time: the loss is reported as without waiting.
    using namespace std::chrono_literals;
    const bool quick =
        returnedAt_ && std::chrono::steady_clock::now() - *returnedAt_ < 2s && !ports_.locate(awaited_).empty();
    quickLosses_ = quick ? quickLosses_ + 1 : 0;
    returnedAt_.reset();
    if (reopen_ && !closing_ && quickLosses_ < 2)
        awaitReturn();
    // A part's message box runs a nested loop: the copy keeps the list safe from changes.
    const auto parts = portLost_;
    for (const auto& lost : parts)
        if (*lost)
            (*lost)();
    if (deviceLost_)
        deviceLost_(message);
    else
        report_(message);
}

Subscription Session::whenPortLost(std::function<void()> lost) {
    auto entry = std::make_shared<std::function<void()>>(std::move(lost));
    portLost_.push_back(entry);
    return cancelling([this, entry] {
        *entry = nullptr;
        std::erase(portLost_, entry);
    });
}

void Session::setReopenAutomatically(bool on) {
    reopen_ = on;
    if (!on)
        stopAwaiting();
}

void Session::awaitReturn() {
    stopAwaiting();
    returnWatch_ = std::make_unique<platform::DeviceReturnWatch>(
        ports_, awaited_, [this](const std::string& name) { return reopen(name); }, returnRetryMs_);
    std::string error;
    // Without a watch of arrivals the port is looked for now and then instead.
    returnWatch_->start(error);
}

void Session::stopAwaiting() {
    if (!returnWatch_)
        return;
    if (reopeningOffThread_)
        cancelOpening();
    reopeningOffThread_ = false;
    // From the watch's own call it goes once that call has returned.
    if (returnWatch_->inCall())
        returnWatch_.release()->deleteLater();
    else
        returnWatch_.reset();
}

int Session::returnLooks() const {
    return returnWatch_ ? returnWatch_->looks() : 0;
}

bool Session::reopen(const std::string& name) {
    auto reopened = [this, name] {
        if (awaitedSettings_)
            connection_.writeSettings(*awaitedSettings_);
        settings_ = connection_.settings();
        returnedAt_ = std::chrono::steady_clock::now();
        stopAwaiting();
        if (deviceReturned_)
            deviceReturned_(name);
    };
    if (serial::isNetworkPortName(name)) {
        // A server takes seconds to answer: the window goes on meanwhile, and a server still
        // away lets the waiting go on.
        reopeningOffThread_ = true;
        openOffThread(name, [this, reopened](bool opened) {
            reopeningOffThread_ = false;
            if (opened)
                reopened();
            else if (returnWatch_)
                returnWatch_->resume();
        });
        return true;
    }
    serial::Status status;
    std::shared_ptr<serial::Port> opened = ports_.open(name, status);
    if (!opened)
        return false;
    adopt(name, std::move(opened), status);
    reopened();
    return true;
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
    SettingChange changed = confirmed([this, s = *held] { return connection_.writeSettings(s); });
    if (changed)
        settings_ = connection_.settings();
    return changed;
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
