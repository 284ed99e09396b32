#include "serial/DeviceChecks.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

namespace serial {

namespace {

constexpr unsigned TtyAuxMajor = 5; // /dev/tty, /dev/console, /dev/ptmx
constexpr unsigned VirtualConsoleMajor = 4;
constexpr unsigned LastVirtualConsole = 63; // minors above are the on-board UARTs ttyS*

std::optional<dev_t> controllingTerminal(const SystemLayout& layout) {
    std::ifstream in(layout.procSelfStat);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    // The command name may hold spaces and parentheses: fields are counted after the last ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    std::string state;
    long ppid = 0, pgrp = 0, session = 0, ttyNr = 0;
    if (!(fields >> state >> ppid >> pgrp >> session >> ttyNr) || ttyNr == 0)
        return std::nullopt;
    const auto nr = static_cast<unsigned long>(ttyNr);
    return makedev((nr >> 8) & 0xfff, (nr & 0xff) | ((nr >> 12) & 0xfff00));
}

Status refuseByNumber(dev_t device, const SystemLayout& layout) {
    const unsigned maj = major(device);
    const unsigned min = minor(device);
    if (maj == TtyAuxMajor && min == 0)
        return Status::failure(EACCES, "управляющий терминал не последовательный порт");
    if (maj == TtyAuxMajor && min == 1)
        return Status::failure(EBUSY, "системная консоль не может быть портом");
    if (maj == TtyAuxMajor)
        return Status::failure(ENOTTY, "не последовательный порт");
    if (maj == VirtualConsoleMajor && min <= LastVirtualConsole)
        return Status::failure(EACCES, "виртуальная консоль не последовательный порт");
    const auto consoles = systemConsoleDevices(layout);
    if (std::find(consoles.begin(), consoles.end(), device) != consoles.end())
        return Status::failure(EBUSY, "системная консоль не может быть портом");
    if (controllingTerminal(layout) == device)
        return Status::failure(EACCES, "управляющий терминал не последовательный порт");
    return Status::ok();
}

} // namespace

std::optional<dev_t> readDeviceNumber(const std::string& devFile) {
    std::ifstream in(devFile);
    unsigned maj = 0, min = 0;
    char colon = 0;
    if (!(in >> maj >> colon >> min) || colon != ':')
        return std::nullopt;
    return makedev(maj, min);
}

std::vector<dev_t> systemConsoleDevices(const SystemLayout& layout) {
    std::vector<dev_t> devices;
    std::ifstream in(layout.sysClassTty + "/console/active");
    std::string name;
    while (in >> name) {
        if (name.find('/') != std::string::npos || name == "." || name == "..")
            continue;
        if (auto device = readDeviceNumber(layout.sysClassTty + "/" + name + "/dev"))
            devices.push_back(*device);
    }
    return devices;
}

Status checkBeforeOpen(const std::string& path, const SystemLayout& layout) {
    if (path.empty())
        return Status::fromErrno(ENOENT);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return Status::fromErrno(errno);
    if (!S_ISCHR(info.st_mode))
        return Status::failure(ENOTTY, "не последовательный порт");
    return refuseByNumber(info.st_rdev, layout);
}

Status checkOpenedIsTerminal(int fd) {
    if (::isatty(fd) != 1)
        return Status::failure(ENOTTY, "не последовательный порт");
    return Status::ok();
}

} // namespace serial
