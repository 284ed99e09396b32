#include "serial/BusyPort.h"

#include "serial/PortHolders.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace serial {

namespace {

std::string holderText(const PortHolder& holder) {
    const std::string pid = "(PID " + std::to_string(holder.pid) + ")";
    return holder.name.empty() ? pid : holder.name + " " + pid;
}

// The kernel's name of the device (ttyUSB0 for /dev/serial/by-id/...), as a udev rule matches it.
std::string kernelName(const std::string& path) {
    char resolved[PATH_MAX] = {};
    const std::string real = ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
    return std::filesystem::path(real).filename().string();
}

// ModemManager probes every new serial device it might take for a modem and comes back after a
// restart, so the lasting cure is the udev property it honours.
std::string modemManagerAdvice(const std::string& path) {
    return ". Чтобы ModemManager не занимал порт, добавьте правило udev SUBSYSTEM==\"tty\", KERNEL==\"" +
           kernelName(path) +
           "\", ENV{ID_MM_DEVICE_IGNORE}=\"1\" (файл в /etc/udev/rules.d/, затем sudo udevadm control "
           "--reload и sudo udevadm trigger) или остановите его: sudo systemctl stop ModemManager";
}

} // namespace

Status busyPortStatus(int error, const std::string& path, const SystemLayout& layout) {
    std::vector<PortHolder> holders;
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode))
        holders = findPortHolders(info.st_rdev, layout);

    std::string text = std::strerror(error);
    if (holders.empty())
        return Status::failure(error, text + ": порт занят другой программой");
    text += holders.size() == 1 ? ": порт занят программой " : ": порт занят программами ";
    for (std::size_t i = 0; i < holders.size(); ++i)
        text += (i > 0 ? ", " : "") + holderText(holders[i]);
    const bool modemManager = std::any_of(holders.begin(), holders.end(),
                                          [](const PortHolder& holder) { return holder.name == "ModemManager"; });
    if (modemManager)
        text += modemManagerAdvice(path);
    return Status::failure(error, text);
}

} // namespace serial
