/*
 * Maps a device node path to its tty class entry, and describes the device behind an entry, using
 * only sysfs files and links. ttyEntryOf follows the path's symlinks one step at a time until it
 * lands directly under the dev directory on a name that also exists as a tty class entry. If that
 * fails, it matches the node's character device number against each entry's dev attribute.
 * readTtyDevice resolves the entry's device link, reads its driver, and fills the USB fields when
 * the device or its parent is a USB interface. Files that cannot be read give empty strings rather
 * than errors.
 */
#include "serial/TtySysfs.h"

#include "serial/DeviceChecks.h"
#include "serial/Port.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace serial {

namespace {

namespace fs = std::filesystem;

// Enough for any chain of links udev makes; a loop ends here too.
constexpr int MaxLinkSteps = 16;

// A sysfs attribute's first line without the trailing blanks.
std::string attribute(const fs::path& file) {
    // A missing or unreadable file leaves `line` empty, and a line of blanks alone also gives an
    // empty string.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const auto end = line.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

bool isThere(const fs::path& path) {
    // Errors are taken as absence, so no exception leaves this function.
    std::error_code error;
    return fs::exists(path, error);
}

// The name of the driver a device's `driver` link leads to.
std::string driverOf(const fs::path& device) {
    std::error_code error;
    // With no driver link the result is empty.
    const fs::path target = fs::read_symlink(device / "driver", error);
    return error ? std::string() : target.filename().string();
}

void readUsb(const fs::path& interface, TtyDevice& tty) {
    const fs::path usbDevice = interface.parent_path();
    // Only a parent holding idVendor counts as a USB device; otherwise nothing is set and `usb`
    // stays false.
    if (!isThere(usbDevice / "idVendor"))
        return;
    tty.usb = true;
    tty.vendorId = attribute(usbDevice / "idVendor");
    tty.productId = attribute(usbDevice / "idProduct");
    tty.serialNumber = attribute(usbDevice / "serial");
    tty.manufacturer = attribute(usbDevice / "manufacturer");
    tty.product = attribute(usbDevice / "product");
    tty.busPosition = usbDevice.filename().string();
    tty.interfaceNumber = attribute(interface / "bInterfaceNumber");
    tty.interfaceName = attribute(interface / "interface");
    // The interface's driver is used only when the tty's device gave none.
    if (tty.driver.empty())
        tty.driver = driverOf(interface);
}

fs::path normal(const std::string& path) {
    return fs::path(path).lexically_normal();
}

std::string entryByDeviceNumber(const std::string& path, const SystemLayout& layout) {
    struct stat info {};
    // Only character devices are matched, against entries that have a device. stat follows links,
    // so a by-id link matches its target's number.
    if (::stat(path.c_str(), &info) != 0 || !S_ISCHR(info.st_mode))
        return {};
    for (const std::string& entry : ttyEntriesWithDevice(layout))
        if (readDeviceNumber(layout.sysClassTty + "/" + entry + "/dev") == info.st_rdev)
            return entry;
    return {};
}

} // namespace

std::optional<TtyDevice> readTtyDevice(const std::string& entry, const SystemLayout& layout) {
    std::error_code error;
    // If the entry has no device link, canonical fails and the result is none.
    const fs::path device = fs::canonical(fs::path(layout.sysClassTty) / entry / "device", error);
    if (error || entry.empty())
        return std::nullopt;
    TtyDevice tty;
    tty.driver = driverOf(device);
    // A ttyACM's device is the USB interface itself; a ttyUSB's is a usb-serial port inside it.
    if (isThere(device / "bInterfaceNumber"))
        readUsb(device, tty);
    else if (isThere(device.parent_path() / "bInterfaceNumber"))
        readUsb(device.parent_path(), tty);
    return tty;
}

std::string ttyEntryOf(const std::string& path, const SystemLayout& layout) {
    if (path.empty())
        return {};
    const fs::path devDir = normal(layout.devDir);
    // Relative link targets are resolved against the link's own directory. For example,
    // /dev/serial/by-id/x pointing to ../../ttyUSB0 becomes /dev/ttyUSB0, whose parent is the dev
    // directory and whose name ttyUSB0 is a tty entry.
    fs::path current = fs::absolute(normal(path));
    for (int step = 0; step < MaxLinkSteps; ++step) {
        const std::string name = current.filename().string();
        if (current.parent_path() == devDir && !name.empty() && isThere(fs::path(layout.sysClassTty) / name))
            return name;
        std::error_code error;
        const fs::path target = fs::read_symlink(current, error);
        // A path that is not a link ends the walk; so does a loop, once MaxLinkSteps is reached.
        if (error)
            break;
        current = (target.is_absolute() ? target : current.parent_path() / target).lexically_normal();
    }
    return entryByDeviceNumber(path, layout);
}

std::vector<std::string> ttyEntriesWithDevice(const SystemLayout& layout) {
    std::vector<std::string> names;
    std::error_code error;
    // A directory that cannot be read gives an empty list.
    for (const auto& entry : fs::directory_iterator(layout.sysClassTty, error))
        if (isThere(entry.path() / "device"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

} // namespace serial
