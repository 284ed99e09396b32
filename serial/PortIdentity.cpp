#include "serial/PortIdentity.h"

#include "serial/Port.h"
#include "serial/PortListing.h"

#include <sys/stat.h>

namespace serial {

PortIdentity PortIdentity::ofName(const std::string& name) {
    PortIdentity identity;
    identity.kind = isNetworkPortName(name) ? Kind::Network : Kind::Path;
    identity.name = name;
    return identity;
}

bool sameDevice(const PortIdentity& a, const PortIdentity& b) {
    if (a.kind != b.kind)
        return false;
    if (a.kind != PortIdentity::Kind::Usb)
        return a.name == b.name;
    if (a.vendorId != b.vendorId || a.productId != b.productId || a.interfaceNumber != b.interfaceNumber)
        return false;
    return a.serialNumber.empty() && b.serialNumber.empty() ? a.busPosition == b.busPosition
                                                            : a.serialNumber == b.serialNumber;
}

PortIdentity identifyPort(const std::string& name, const SystemLayout&) {
    return PortIdentity::ofName(name);
}

std::string locatePort(const PortIdentity& identity, const SystemLayout&) {
    if (identity.kind == PortIdentity::Kind::Network)
        return identity.name;
    struct stat node {};
    return ::stat(identity.name.c_str(), &node) == 0 ? identity.name : std::string();
}

std::vector<PortEntry> describeSerialDevicesIn(const SystemLayout& layout) {
    std::vector<PortEntry> entries;
    for (const std::string& name : listSerialDevicesIn(layout))
        entries.push_back(PortEntry{name, name, name});
    return entries;
}

} // namespace serial
