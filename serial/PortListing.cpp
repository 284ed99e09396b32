#include "serial/PortListing.h"

#include "serial/DeviceChecks.h"
#include "serial/OpenTerminal.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace serial {

namespace {

namespace fs = std::filesystem;

// An on-board UART slot without hardware behind it reports type 0.
bool uartPresent(const fs::path& entry) {
    std::ifstream in(entry / "type");
    int type = 0;
    return (in >> type) && type != 0;
}

bool isSerialEntry(const fs::path& entry) {
    std::error_code error;
    if (!fs::exists(entry / "device", error))
        return false;
    const std::string name = entry.filename().string();
    if (name.rfind("ttyS", 0) == 0)
        return uartPresent(entry);
    return true;
}

std::vector<std::string> candidateNames(const SystemLayout& layout) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(layout.sysClassTty, error))
        if (isSerialEntry(entry.path()))
            names.push_back(entry.path().filename().string());
    return names;
}

} // namespace

std::vector<std::string> listSerialDevicesIn(const SystemLayout& layout) {
    const auto consoles = systemConsoleDevices(layout);
    std::vector<std::string> paths;
    for (const auto& name : candidateNames(layout)) {
        const auto device = readDeviceNumber(layout.sysClassTty + "/" + name + "/dev");
        if (device && std::find(consoles.begin(), consoles.end(), *device) != consoles.end())
            continue;
        const std::string path = layout.devDir + "/" + name;
        // A device the user may not open (a group they are not in) is listed all the same:
        // choosing it tells them why it does not open. A busy one is left out.
        const Status probe = probeTerminalDevice(path, layout);
        if (probe || probe.code == EACCES)
            paths.push_back(path);
    }
    std::sort(paths.begin(), paths.end(), naturalLess);
    return paths;
}

std::vector<std::string> listSerialDevices() {
    return listSerialDevicesIn(SystemLayout{});
}

} // namespace serial
