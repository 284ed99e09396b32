/*
 * Supplies the defaults a PortProvider falls back on, plus the real system's answers for
 * SystemPortProvider. By default, a port's name serves as its label and details. A non-network
 * identity is located only while list() still contains its exact name, and arrivals cannot be
 * watched. SystemPortProvider passes each question, with a default SystemLayout, to the sysfs and
 * /dev functions.
 */
#include "serial/Port.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace serial {

std::vector<PortEntry> PortProvider::describe() {
    std::vector<PortEntry> entries;
    for (const std::string& name : list())
        entries.push_back(PortEntry{name, name, name});
    return entries;
}

std::string PortProvider::locate(const PortIdentity& identity) {
    if (identity.kind == PortIdentity::Kind::Network)
        return identity.name;
    // A path identity counts as present only if its name is in the current list, so a renumbered
    // device is not found here.
    const std::vector<std::string> names = list();
    return std::find(names.begin(), names.end(), identity.name) != names.end() ? identity.name : std::string();
}

// Reports ENOSYS through error and returns no watcher, so the caller has nothing to wait on.
std::unique_ptr<DeviceArrivals> PortProvider::watchArrivals(const PortIdentity&, std::string& error) {
    error = std::strerror(ENOSYS);
    return nullptr;
}

std::vector<PortEntry> SystemPortProvider::describe() {
    return describeSerialDevicesIn(SystemLayout{});
}

PortIdentity SystemPortProvider::identify(const std::string& name) {
    return identifyPort(name, SystemLayout{});
}

std::string SystemPortProvider::locate(const PortIdentity& identity) {
    return locatePort(identity, SystemLayout{});
}

std::unique_ptr<DeviceArrivals> SystemPortProvider::watchArrivals(const PortIdentity& identity, std::string& error) {
    // A network identity gets no watcher and leaves error untouched.
    if (identity.kind == PortIdentity::Kind::Network)
        return nullptr; // a server is tried now and then
    const SystemLayout layout;
    std::vector<std::string> directories{layout.devDir, layout.devDir + "/serial/by-id",
                                         layout.devDir + "/serial/by-path"};
    // A link outside /dev (a simulator's, a user's own) moves in its own directory.
    if (const auto slash = identity.name.rfind('/'); slash != std::string::npos && slash > 0) {
        const std::string parent = identity.name.substr(0, slash);
        if (std::find(directories.begin(), directories.end(), parent) == directories.end())
            directories.push_back(parent);
    }
    return watchDirectories(directories, error);
}

} // namespace serial
