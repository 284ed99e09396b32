// Waits for a vanished port's device to come back, without polling: the provider's arrival
// watcher wakes it, and then it asks the provider where the device of that identity is now.
// A network port has nothing to wake on, so it is looked for every `retryMs`. A device that is
// there but does not open yet (udev still setting its group, another program probing it) is
// tried again after `retryMs` while it stays there.
//
// Threads: made, used and destroyed on one thread with an event loop (the GUI thread); `found`
// runs there.
#pragma once

#include "serial/Port.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;
class QTimer;

namespace platform {

class DeviceReturnWatch : public QObject {
  public:
    // Tries to open the port by `name`; true ends the waiting.
    using Found = std::function<bool(const std::string& name)>;

    DeviceReturnWatch(serial::PortProvider& ports, serial::PortIdentity identity, Found found, int retryMs = 1000,
                      QObject* parent = nullptr);
    ~DeviceReturnWatch() override;

    // Starts waiting and looks once as soon as the event loop runs (the device may be back
    // already). False, with the system's reason in `error`, when arrivals cannot be watched:
    // then it looks every `retryMs`.
    bool start(std::string& error);
    // `found` took the name but its opening failed later: wait on, looking again in `retryMs`.
    void resume();
    bool waiting() const { return waiting_; }
    const serial::PortIdentity& identity() const { return identity_; }
    // How many times the provider was asked where the device is (for tests of the quiet wait).
    int looks() const { return looks_; }
    // True while `found` runs: its owner may not destroy it then (deleteLater instead).
    bool inCall() const { return looking_; }

  private:
    void look();

    serial::PortProvider& ports_;
    serial::PortIdentity identity_;
    Found found_;
    std::unique_ptr<serial::DeviceArrivals> arrivals_;
    QSocketNotifier* notifier_ = nullptr;
    QTimer* retry_ = nullptr;
    bool waiting_ = false;
    bool looking_ = false;
    int looks_ = 0;
};

} // namespace platform
