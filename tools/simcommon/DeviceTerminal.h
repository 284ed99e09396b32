// A simulated device's port as a terminal program finds it: a pseudo-terminal, optionally a
// stable symbolic link to it and a fake sysfs/dev tree describing it as a USB device.
// unplug() takes all of it away (the program's reads end with a hang-up, the link and the
// tree entries go); plug() brings the device back on a new pseudo-terminal, with the tree
// under a new ttyUSB number and the link renamed into place in one step. Not thread-safe: the
// simulator's event loop owns it.
#pragma once

#include "FakeUsbTree.h"
#include "PseudoTerminal.h"
#include "ResetCycle.h"
#include "StableLink.h"

#include <functional>
#include <memory>
#include <string>

namespace sim {

struct DeviceTerminalSettings {
    std::string linkPath;  // empty: no link
    std::string sysfsRoot; // empty: no fake tree
    UsbIdentity usb;
};

class DeviceTerminal {
  public:
    explicit DeviceTerminal(DeviceTerminalSettings settings);

    bool plug(std::string& error);
    void unplug();

    enum class RestartStep { None, Gone, Back, Failed };
    // Moves the device's restart on: unplugs once the cycle says what was written (and the
    // `pending` bytes the device still holds for the port) has been read, plugs back in after
    // the away time, and reports either. Gone: the device drops its pending bytes; Back: it
    // powers on; Failed: it cannot come back (reported).
    RestartStep followRestart(ResetCycle& reset, TimePoint now, std::size_t pending,
                              const std::function<void(const std::string&)>& report);

    bool plugged() const { return pty_.isOpen(); }
    int master() const { return pty_.master(); }
    const std::string& path() const { return pty_.isOpen() ? pty_.slavePath() : lastPath_; }
    std::size_t unread() const { return pty_.unread(); }
    const FakeUsbTree* usbTree() const { return tree_.get(); }

  private:
    DeviceTerminalSettings settings_;
    PseudoTerminal pty_;
    StableLink link_;
    std::unique_ptr<FakeUsbTree> tree_;
    std::string lastPath_;
};

} // namespace sim
