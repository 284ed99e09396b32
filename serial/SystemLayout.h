// Where the system describes its terminals. The real places by default; tests point them at a
// prepared directory tree so console and listing rules can be checked without touching hardware.
#pragma once

#include <string>

namespace serial {

struct SystemLayout {
    std::string sysClassTty = "/sys/class/tty";   // one entry per tty, with `dev`, `type`, `device`
    std::string devDir = "/dev";                  // where listed ports are opened
    std::string procSelfStat = "/proc/self/stat"; // names this process's controlling terminal
};

} // namespace serial
