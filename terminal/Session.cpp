#include "terminal/Session.h"

#include "platform/PortPermissionHint.h"
#include "terminal/PortSettingsText.h"
#include "terminal/TReadTheart.h"

#include <cerrno>

namespace terminal {

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        reset();
        cancel_ = std::exchange(other.cancel_, nullptr);
    }
    return *this;
}

void Subscription::reset() {
    if (auto cancel = std::exchange(cancel_, nullptr))
        cancel();
}

struct Session::Listener {
    ReceiveMode mode;
    Receiver receive;
    std::function<void()> entered;
    bool active = true;
};

Session::Session(serial::PortProvider& ports, int writeTimeoutMs, QObject* gui, Reporter report)
    : ports_(ports), writeTimeoutMs_(writeTimeoutMs), gui_(gui), report_(std::move(report)) {}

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
    serial::Status status;
    std::unique_ptr<serial::Port> opened = ports_.open(name, status);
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
    std::lock_guard lock(portMutex_);
    port_ = std::move(opened);
    return true;
}

Session::Preparation Session::prepareOpenedPort() {
    Preparation done;
    if (std::shared_ptr<serial::Port> p = port()) {
        done.queueSizesSet = bool(p->setQueueSizes(65536, 65536));
        // The character-received event mask and zero read time-outs are how our port works anyway.
        done.purged = bool(p->purge(serial::PurgeBoth));
        startReader();
    }
    return done;
}

void Session::release() {
    stopReader();
    std::shared_ptr<serial::Port> p;
    {
        std::lock_guard lock(portMutex_);
        p = std::move(port_);
    }
    if (p)
        p->close();
}

void Session::shutDown() {
    closing_ = true;
    release();
}

std::shared_ptr<serial::Port> Session::port() const {
    std::lock_guard lock(portMutex_);
    return port_;
}

bool Session::purge() {
    std::shared_ptr<serial::Port> p = port();
    return p && p->purge(serial::PurgeBoth);
}

bool Session::setBreak(bool hold) {
    std::shared_ptr<serial::Port> p = port();
    return p && p->setBreak(hold);
}

std::optional<serial::LineSettings> Session::settings() const {
    serial::LineSettings s;
    std::shared_ptr<serial::Port> p = port();
    if (!p || !p->readSettings(s))
        return std::nullopt;
    return s;
}

Session::SettingChange Session::changeSettings(const std::function<void(serial::LineSettings&)>& change) {
    SettingChange result;
    std::shared_ptr<serial::Port> p = port();
    serial::LineSettings s;
    if (!p || !p->readSettings(s)) {
        result.outcome = SettingChange::Outcome::ReadFailed;
        return result;
    }
    change(s);
    if (serial::Status written = p->writeSettings(s); !written) {
        result.outcome = SettingChange::Outcome::WriteFailed;
        result.reason = written.text;
    }
    return result;
}

std::optional<serial::ModemLines> Session::pollModemLines() {
    serial::ModemLines lines;
    std::shared_ptr<serial::Port> p = port();
    if (!p || !p->modemLines(lines))
        return std::nullopt;
    ctsOn_ = lines.cts;
    dcdOn_ = lines.dcd;
    return lines;
}

void Session::noteSpeed(std::uint32_t baud) {
    if (baud == 9600)
        atHighSpeed_ = false;
    if (baud == 115200)
        atHighSpeed_ = true;
}

std::optional<std::string> Session::beginBaudSwitch(std::string_view shownSpeed) {
    if (!ctsOn_)
        return std::nullopt;
    const std::string_view target = atHighSpeed_ ? "9600" : "115200";
    if (shownSpeed == target)
        return std::nullopt;
    atHighSpeed_ = !atHighSpeed_;
    baudSwitchPending_ = true;
    return "AT+IPR=" + std::string(target);
}

Session::SettingChange Session::finishBaudSwitch() {
    baudSwitchPending_ = false;
    const std::uint32_t speed = atHighSpeed_ ? 115200 : 9600;
    return changeSettings([speed](serial::LineSettings& s) { s.baudRate = speed; });
}

void Session::startReader() {
    std::shared_ptr<serial::Port> p = port();
    if (!p)
        return;
    reader_ = std::make_unique<TReadTheart>(
        p, gui_, [this](const std::uint8_t* bytes, std::size_t count) { dispatch(bytes, count); }, report_,
        replyReceived_);
    reader_->setTap(tap_);
}

void Session::stopReader() {
    if (!reader_)
        return;
    reader_->stop();
    // What was read before the release is still delivered, unless the program ends.
    if (!closing_)
        reader_->deliverPending();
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

void Session::setMode(ReceiveMode mode) {
    // Bytes read before the change go where they would have gone then.
    deliverPending();
    mode_ = mode;
}

void Session::enterMode(ReceiveMode mode) {
    setMode(mode);
    const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener->active && listener->mode == mode && listener->entered)
            listener->entered();
}

Subscription Session::subscribe(ReceiveMode mode, Receiver receive, std::function<void()> entered) {
    auto listener = std::make_shared<Listener>(Listener{mode, std::move(receive), std::move(entered)});
    listeners_.push_back(listener);
    return cancelling([this, listener] {
        listener->active = false;
        std::erase(listeners_, listener);
    });
}

void Session::dispatch(const std::uint8_t* bytes, std::size_t count) {
    receivedBytes_ += count;
    const ReceiveMode mode = mode_;
    // A receiver may show a message box, whose event loop delivers the next chunks meanwhile,
    // or end a subscription: the list is walked as it stood.
    const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener->active && listener->mode == mode && listener->receive)
            listener->receive(bytes, count);
}

bool Session::writePort(const std::uint8_t* data, std::size_t count) {
    std::shared_ptr<serial::Port> p = port();
    if (!p)
        return false;
    std::size_t done = 0;
    for (;;) {
        std::size_t written = 0;
        const serial::Status status = p->write(data + done, count - done, written, writeTimeoutMs_);
        done += written;
        sentBytes_ += written;
        if (status)
            return true;
        if (status.code != ETIMEDOUT || written == 0)
            return false;
    }
}

} // namespace terminal
