// The refusal of a terminal device that another program holds: the system's reason, then in
// Russian which program holds it (name and PID, found through /proc) and, when that is
// ModemManager, how to keep it away from the device. Reads the file system only; callable from
// any thread.
#pragma once

#include "serial/Port.h"
#include "serial/SystemLayout.h"

namespace serial {

// `error` is the code the open or the lock failed with (EBUSY); the status keeps it.
Status busyPortStatus(int error, const std::string& path, const SystemLayout& layout);

} // namespace serial
