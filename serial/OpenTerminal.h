// Opening a terminal device against a given system layout (the real one for the programs).
// Callable from any thread; each call works on its own descriptor.
#pragma once

#include "serial/Port.h"
#include "serial/SystemLayout.h"

namespace serial {

// A device another program holds fails with EBUSY and a text naming that program.
std::unique_ptr<Port> openTerminalDeviceIn(const std::string& path, const SystemLayout& layout, Status& status);

// Whether `path` would open now, trying only what the refusal rules allow; leaves the
// device's settings as they are. A busy device fails with the system's text alone.
Status probeTerminalDevice(const std::string& path, const SystemLayout& layout);

} // namespace serial
