// A serial device on Linux belongs to a group (dialout on Debian) that may read and write it;
// a user outside that group cannot open the port. This names the cure in one Russian line.
#pragma once

#include <string>

namespace platform {

// For an open that failed with EACCES on a device whose group may read and write it, the
// line telling the user to join that group (UTF-8); empty for any other failure, and when
// the device is not open to its group or belongs to root's group, where joining would not help.
std::string PortPermissionHint(int error, const std::string& devicePath);

} // namespace platform
