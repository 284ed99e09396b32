#include "platform/DeviceReturnWatch.h"

#include <QSocketNotifier>
#include <QTimer>

namespace platform {

DeviceReturnWatch::DeviceReturnWatch(serial::PortProvider& ports, serial::PortIdentity identity, Found found,
                                     int retryMs, QObject* parent)
    : QObject(parent), ports_(ports), identity_(std::move(identity)), found_(std::move(found)) {
    retry_ = new QTimer(this);
    retry_->setSingleShot(true);
    retry_->setInterval(retryMs);
    connect(retry_, &QTimer::timeout, this, [this] { look(); });
}

DeviceReturnWatch::~DeviceReturnWatch() = default;

bool DeviceReturnWatch::start(std::string& error) {
    waiting_ = true;
    arrivals_ = ports_.watchArrivals(identity_, error);
    const bool watched = arrivals_ != nullptr;
    if (arrivals_ && arrivals_->descriptor() >= 0) {
        notifier_ = new QSocketNotifier(arrivals_->descriptor(), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] {
            arrivals_->consume();
            look();
        });
    }
    QTimer::singleShot(0, this, [this] { look(); });
    return watched;
}

void DeviceReturnWatch::resume() {
    waiting_ = true;
    if (notifier_)
        notifier_->setEnabled(true);
    retry_->start();
}

void DeviceReturnWatch::look() {
    // `found` opens the port and may run a nested event loop (a network server's answers):
    // a wake-up meanwhile is left to the retry.
    if (!waiting_ || looking_)
        return;
    looking_ = true;
    ++looks_;
    const std::string name = ports_.locate(identity_);
    const bool opened = !name.empty() && found_(name);
    looking_ = false;
    if (opened) {
        waiting_ = false;
        retry_->stop();
        if (notifier_)
            notifier_->setEnabled(false);
        return;
    }
    // Present but not opened, or nothing to wake on: look again later. A device that is away
    // costs nothing until the next arrival.
    if (!name.empty() || !notifier_)
        retry_->start();
}

} // namespace platform
