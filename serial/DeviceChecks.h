// The rules that keep a port open from grabbing a terminal that is not a serial line: the
// controlling terminal, the consoles, virtual consoles and the serial port that serves as the
// system console. Everything here decides from stat() and sysfs, before the device is opened.
#pragma once

#include "serial/Port.h"
#include "serial/SystemLayout.h"

#include <sys/types.h>

#include <optional>
#include <vector>

namespace serial {

// Refuses, without opening it, a path that must never be opened as a port. ENOENT and the like
// come back with their system text; refusals use our own text with ENOTTY, EACCES or EBUSY.
Status checkBeforeOpen(const std::string& path, const SystemLayout& layout);

// Refuses an opened descriptor that is not a terminal (a character device such as /dev/null).
Status checkOpenedIsTerminal(int fd);

// Device numbers of the consoles that /sys/class/tty/console/active names.
std::vector<dev_t> systemConsoleDevices(const SystemLayout& layout);

// The device number in a sysfs `dev` file ("4:64"), if it reads.
std::optional<dev_t> readDeviceNumber(const std::string& devFile);

} // namespace serial
