// What every provider knows of its ports by default, and the real system's answers.
#include "serial/OpenTerminal.h"
#include "serial/Port.h"
#include "serial/PortListing.h"

#include <algorithm>

namespace serial {

// The name fills both the name and the label, and the details stay empty.
std::vector<PortEntry> PortProvider::describe() {
    std::vector<PortEntry> entries;
    for (std::string& name : list())
        entries.push_back(PortEntry{name, name, {}});
    return entries;
}

std::string PortProvider::locate(const PortIdentity& identity) {
    // A network name is returned as it is, since listing cannot confirm a server.
    if (identity.kind == PortIdentity::Kind::Network)
        return identity.name;
    const std::vector<std::string> names = list();
    return std::find(names.begin(), names.end(), identity.name) != names.end() ? identity.name : std::string();
}

// Gives a watcher that reports no arrivals and clears error, so callers need no special case for
// providers that cannot watch.
std::unique_ptr<DeviceArrivals> PortProvider::watchArrivals(const PortIdentity&, std::string& error) {
    error.clear();
    return unwatchedArrivals();
}

std::unique_ptr<Port> SystemPortProvider::open(const std::string& name, Status& status) {
    // Names that parse as network ports go to the network opener, and all others are opened as
    // terminal devices under layout_.
    return isNetworkPortName(name) ? openNetworkPort(name, status) : openTerminalDeviceIn(name, layout_, status);
}

std::unique_ptr<Port> SystemPortProvider::openCancellable(const std::string& name, Status& status,
                                                          const std::atomic<bool>& cancelled) {
    // The cancellation flag reaches only the network opening. A terminal device is opened the same
    // way as in open().
    return isNetworkPortName(name) ? openNetworkPort(name, status, &cancelled)
                                   : openTerminalDeviceIn(name, layout_, status);
}

std::vector<std::string> SystemPortProvider::list() {
    return listSerialDevicesIn(layout_);
}

std::vector<PortEntry> SystemPortProvider::describe() {
    return describeSerialDevicesIn(layout_);
}

PortIdentity SystemPortProvider::identify(const std::string& name) {
    return identifyPort(name, layout_);
}

std::string SystemPortProvider::locate(const PortIdentity& identity) {
    return locatePort(identity, layout_);
}

// A network identity gets a watcher that reports nothing, with error cleared. Every other identity
// watches the directories arrivalDirectories picks for it.
std::unique_ptr<DeviceArrivals> SystemPortProvider::watchArrivals(const PortIdentity& identity, std::string& error) {
    if (identity.kind == PortIdentity::Kind::Network) {
        error.clear();
        return unwatchedArrivals();
    }
    return watchDirectories(arrivalDirectories(identity, layout_), error);
}

} // namespace serial
