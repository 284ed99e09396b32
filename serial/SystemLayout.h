// Where the system describes its terminals and processes. The real places by default; tests point
// them at a prepared directory tree so console, listing and busy-port rules can be checked without
// touching hardware or other processes.
#pragma once

#include <string>

namespace serial {

struct SystemLayout {
    std::string sysClassTty = "/sys/class/tty";   // one entry per tty, with `dev`, `type`, `device`
    std::string devDir = "/dev";                  // where listed ports are opened
    std::string procSelfStat = "/proc/self/stat"; // names this process's controlling terminal
    std::string procDir = "/proc";                // <pid>/fd and <pid>/comm: who holds a busy port
};

} // namespace serial
