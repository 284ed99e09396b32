#include "serial/PortIdentity.h"

#include "serial/Port.h"
#include "serial/TtySysfs.h"

#include <sys/stat.h>

#include <optional>

namespace serial {

namespace {

bool present(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0; // a link counts when what it leads to is there
}

PortIdentity usbIdentity(const TtyDevice& tty, const std::string& name) {
    PortIdentity identity;
    identity.kind = PortIdentity::Kind::Usb;
    identity.vendorId = tty.vendorId;
    identity.productId = tty.productId;
    identity.serialNumber = tty.serialNumber;
    identity.busPosition = tty.busPosition;
    identity.interfaceNumber = tty.interfaceNumber;
    identity.name = name;
    return identity;
}

// The USB interface behind the tty entry `entry`, if that is what it is.
std::optional<PortIdentity> usbIdentityOfEntry(const std::string& entry, const std::string& name,
                                               const SystemLayout& layout) {
    const std::optional<TtyDevice> tty = readTtyDevice(entry, layout);
    if (!tty || !tty->usb)
        return std::nullopt;
    return usbIdentity(*tty, name);
}

} // namespace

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
    // Two modems of one model differ by serial number; without one, only the socket tells them apart.
    if (!a.serialNumber.empty() || !b.serialNumber.empty())
        return a.serialNumber == b.serialNumber;
    return a.busPosition == b.busPosition;
}

PortIdentity identifyPort(const std::string& name, const SystemLayout& layout) {
    if (isNetworkPortName(name))
        return PortIdentity::ofName(name);
    const std::string entry = ttyEntryOf(name, layout);
    if (entry.empty())
        return PortIdentity::ofName(name);
    return usbIdentityOfEntry(entry, name, layout).value_or(PortIdentity::ofName(name));
}

std::string locatePort(const PortIdentity& identity, const SystemLayout& layout) {
    switch (identity.kind) {
    case PortIdentity::Kind::Network:
        return identity.name;
    case PortIdentity::Kind::Path:
        return present(identity.name) ? identity.name : std::string();
    case PortIdentity::Kind::Usb:
        break;
    }
    // The name as chosen while it still leads to this device: the same number, or a by-id link.
    if (present(identity.name) && sameDevice(identifyPort(identity.name, layout), identity))
        return identity.name;
    for (const std::string& entry : ttyEntriesWithDevice(layout)) {
        const std::optional<PortIdentity> found = usbIdentityOfEntry(entry, entry, layout);
        const std::string node = layout.devDir + "/" + entry;
        // The kernel's entry comes before udev makes the node: that is awaited too.
        if (found && sameDevice(*found, identity) && present(node))
            return node;
    }
    return {};
}

} // namespace serial
