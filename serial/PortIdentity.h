// What a port is, beyond the name it has now: the USB device and interface behind a tty, the
// path the user chose, or the network server. A modem that leaves the bus and comes back (a
// reset, a firmware upload, a replug) is found again by it, whatever number it returns under.
//
// Threads: plain values and functions over the file system; any thread.
#pragma once

#include "serial/SystemLayout.h"

#include <string>
#include <vector>

namespace serial {

struct PortIdentity {
    enum class Kind {
        Usb,     // a USB interface: vendor, product, serial number (or bus position), interface
        Path,    // anything else: the name as chosen; a link is followed anew at each opening
        Network, // rfc2217://HOST:PORT
    };
    Kind kind = Kind::Path;
    std::string vendorId;        // "2c7c" (Usb)
    std::string productId;       // "0125" (Usb)
    std::string serialNumber;    // empty when the device has none
    std::string busPosition;     // "1-1.2": tells apart devices without a serial number (Usb)
    std::string interfaceNumber; // "02" (Usb)
    std::string name;            // the name the port was chosen by (every kind)

    static PortIdentity ofName(const std::string& name);
};

// True when `a` and `b` name the same port of the same device: for USB the same vendor,
// product and interface, and the same serial number (or, without one, the same bus position);
// otherwise the same name.
bool sameDevice(const PortIdentity& a, const PortIdentity& b);

// The identity of the port `name` (a device path, a link to one such as /dev/serial/by-id/…, or
// a network name) as the system describes it now; a name it knows nothing of gives Kind::Path.
PortIdentity identifyPort(const std::string& name, const SystemLayout& layout);

// The name to open the port of `identity` by now: for USB the device node of the tty whose
// interface matches (the number may have changed), for a path the path when it exists, for a
// network port its name. Empty when the device is not there.
std::string locatePort(const PortIdentity& identity, const SystemLayout& layout);

// One line of a port list: the name to open, a short label that fits a list ("ttyUSB2 — EC25,
// интерфейс 02") and the whole description for the hint.
struct PortEntry {
    std::string name;
    std::string label;
    std::string details;
};

// The serial devices of listSerialDevicesIn(layout), each with what sysfs tells of it: for USB
// maker and product names, serial number and interface number; for others the driver.
std::vector<PortEntry> describeSerialDevicesIn(const SystemLayout& layout);

} // namespace serial
