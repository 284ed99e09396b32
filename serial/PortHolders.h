// Which processes hold a terminal device open, found through the descriptors /proc lists for each
// process. Only processes whose descriptors may be read are seen: all of them for root, the
// user's own otherwise. Reads the file system only; callable from any thread.
#pragma once

#include "serial/SystemLayout.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace serial {

struct PortHolder {
    pid_t pid = 0;
    std::string name; // the command name from <pid>/comm; empty when it does not read

    bool operator==(const PortHolder&) const = default;
};

// The processes other than this one with a descriptor on the character device `device`, each
// once, lowest PID first.
std::vector<PortHolder> findPortHolders(dev_t device, const SystemLayout& layout);

} // namespace serial
