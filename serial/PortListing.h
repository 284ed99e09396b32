// The system's serial devices as the port lists show them.
#pragma once

#include "serial/SystemLayout.h"

#include <string>
#include <vector>

namespace serial {

// Devices under layout.devDir named by the sysfs entries that are real serial ports, without
// the console and those that do not open now (busy or gone); one the user lacks the
// permission for is kept, so that choosing it can say so. In natural order.
std::vector<std::string> listSerialDevicesIn(const SystemLayout& layout);

} // namespace serial
