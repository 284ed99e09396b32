// What sysfs tells of the device behind a tty: its driver and, for a USB serial port, the USB
// device and interface. The port identity and the port lists read it through here.
//
// Threads: plain functions over the file system; any thread.
#pragma once

#include "serial/SystemLayout.h"

#include <optional>
#include <string>
#include <vector>

namespace serial {

struct TtyDevice {
    std::string driver; // of the tty's device ("option1", "cdc_acm", "serial8250"); may be empty
    bool usb = false;   // the fields below are read only for a USB interface
    std::string vendorId;
    std::string productId;
    std::string serialNumber;
    std::string busPosition; // the USB device's directory name: bus and ports, "1-1.2"
    std::string interfaceNumber;
    std::string manufacturer;
    std::string product;
    std::string interfaceName; // the interface's own description, when the device gives one
};

// The device of the tty entry `entry` (a name under layout.sysClassTty); none when the entry
// has no device (a virtual terminal, a pseudo-terminal).
std::optional<TtyDevice> readTtyDevice(const std::string& entry, const SystemLayout& layout);

// The tty entry of the device `path` leads to: the links from `path` are followed one at a
// time until one names layout.devDir/<entry>; failing that, the entry whose device number the
// node has. Empty when there is none.
std::string ttyEntryOf(const std::string& path, const SystemLayout& layout);

// The entries that have a device, in natural order.
std::vector<std::string> ttyEntriesWithDevice(const SystemLayout& layout);

} // namespace serial
