// Opening a terminal device against a given system layout (the real one for the programs).
#pragma once

#include "serial/Port.h"
#include "serial/SystemLayout.h"

namespace serial {

std::unique_ptr<Port> openTerminalDeviceIn(const std::string& path, const SystemLayout& layout, Status& status);

// Whether `path` would open now, trying only what the refusal rules allow; leaves the
// device's settings as they are.
Status probeTerminalDevice(const std::string& path, const SystemLayout& layout);

} // namespace serial
