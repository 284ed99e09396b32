/*
 * Builds and removes a fake sysfs and /dev tree for one USB serial device under root_. plug first
 * unplugs any earlier device, chooses the USB port once, chooses a ttyUSB number on every plug,
 * and then lets writeDevice create the directories, attribute files and links. If any of that
 * fails, plug unplugs again. unplug removes the stable links, the device node link, the class
 * entry and then the whole USB device directory. It remembers the number so the next plug takes a
 * different one, and port_, number_ and lastNumber_ carry this state between calls.
 */
#include "FakeUsbTree.h"

#include "StableLink.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace sim {

namespace {

namespace fs = std::filesystem;

// The PCI path every fake device sits under; byPathName repeats its bus address 0000:00:14.0.
constexpr const char* Controller = "/sys/devices/pci0000:00/0000:00:14.0";
// The major number written into the dev and uevent files; the minor number is the ttyUSB number.
constexpr int UsbSerialMajor = 188;

// Truncates the file and writes the text plus a newline, as sysfs attributes read. A failed open
// and a failed write both show up as a bad stream.
bool writeText(const fs::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    out << text << '\n';
    if (!out) {
        error = file.string() + ": cannot write";
        return false;
    }
    return true;
}

// A relative link from `link` to `target`, as sysfs and udev make them (the path alone counts:
// links on the way are not followed).
bool relativeLink(const fs::path& link, const fs::path& target, std::string& error) {
    // lexically_relative works on the two strings alone. For example, a link at
    // <root>/dev/serial/by-id/x to <root>/dev/ttyUSB0 becomes "../../ttyUSB0".
    return replaceSymlink(link.string(), target.lexically_relative(link.parent_path()).string(), error);
}

bool makeDirs(const fs::path& dir, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories also succeeds when the directory already exists, so a replug can reuse
    // shared directories.
    if (ec)
        error = dir.string() + ": " + ec.message();
    return !ec;
}

// udev's encoding of names in stable links: blanks become '_'.
std::string linkText(std::string text) {
    // Slashes also become '_', because a '/' would split the link name into a path.
    for (char& c : text)
        if (c == ' ' || c == '/')
            c = '_';
    return text;
}

std::string twoHex(int n) {
    char buf[8];
    // The value is masked to one byte, so the result is always two lowercase hex digits; for
    // example, 10 gives "0a".
    std::snprintf(buf, sizeof buf, "%02x", n & 0xff);
    return buf;
}

} // namespace

FakeUsbTree::FakeUsbTree(std::string root, UsbIdentity identity)
    : root_(std::move(root)), identity_(std::move(identity)) {}

std::string FakeUsbTree::usbDeviceDir() const {
    // Uses port_, which plug sets before any path is built; with port 2 this ends in .../usb1/1-2.
    return root_ + Controller + "/usb1/1-" + std::to_string(port_);
}

std::string FakeUsbTree::interfaceDir() const {
    // Configuration 1 and the identity's interface number; for example, "1-2:1.0" for port 2 and
    // interface 0.
    return usbDeviceDir() + "/1-" + std::to_string(port_) + ":1." + std::to_string(identity_.interfaceNumber);
}

std::string FakeUsbTree::ttyName() const {
    return number_ < 0 ? std::string() : "ttyUSB" + std::to_string(number_);
}

// With manufacturer "Acme Labs", product "Modem", serial "X1" and interface 1, the name is
// "usb-Acme_Labs_Modem_X1-if01-port0".
std::string FakeUsbTree::byIdName() const {
    std::string id = linkText(identity_.manufacturer) + "_" + linkText(identity_.product);
    if (!identity_.serial.empty())
        id += "_" + linkText(identity_.serial);
    return "usb-" + id + "-if" + twoHex(identity_.interfaceNumber) + "-port0";
}

std::string FakeUsbTree::byPathName() const {
    return "pci-0000:00:14.0-usb-0:" + std::to_string(port_) + ":1." + std::to_string(identity_.interfaceNumber) +
           "-port0";
}

int FakeUsbTree::freeNumber() const {
    std::error_code ec;
    // symlink_status does not follow the link, so a class entry whose target is gone still counts
    // as taken. Skipping lastNumber_ makes a returning device change name even when its old number
    // is free again.
    for (int n = 0;; ++n)
        if (n != lastNumber_ &&
            !fs::exists(fs::symlink_status(root_ + "/sys/class/tty/ttyUSB" + std::to_string(n), ec)))
            return n;
}

int FakeUsbTree::freePort() const {
    std::error_code ec;
    // Ports are counted from 1, and a device directory already present under the root pushes this
    // tree to the next port.
    for (int p = 1;; ++p)
        if (!fs::exists(root_ + Controller + "/usb1/1-" + std::to_string(p), ec))
            return p;
}

bool FakeUsbTree::plug(const std::string& terminalPath, std::string& error) {
    // Clears any earlier device first, so a second plug without an unplug moves the device to a
    // new number instead of leaving the old entries.
    unplug();
    if (port_ == 0)
        port_ = freePort();
    number_ = freeNumber();
    if (writeDevice(terminalPath, error))
        return true;
    // Removes whatever writeDevice created before it failed and sets number_ back to -1, so
    // plugged() reports false.
    unplug();
    return false;
}

bool FakeUsbTree::writeDevice(const std::string& terminalPath, std::string& error) {
    const std::string name = ttyName();
    const fs::path usb = usbDeviceDir();
    const fs::path interface = interfaceDir();
    const fs::path portDir = interface / name;
    const fs::path ttyDir = portDir / "tty" / name;
    const fs::path sys = fs::path(root_) / "sys";
    const fs::path dev = fs::path(root_) / "dev";
    const fs::path ifDriver = sys / "bus/usb/drivers/option";
    const fs::path portDriver = sys / "bus/usb-serial/drivers/option1";
    // Each step runs only while ok holds, so error keeps the message of the first failure.
    bool ok = makeDirs(ttyDir, error) && makeDirs(sys / "class/tty", error) && makeDirs(ifDriver, error) &&
              makeDirs(portDriver, error) && makeDirs(dev / "serial/by-id", error) &&
              makeDirs(dev / "serial/by-path", error);
    ok = ok && writeText(usb / "idVendor", identity_.vendorId, error) &&
         writeText(usb / "idProduct", identity_.productId, error) &&
         writeText(usb / "manufacturer", identity_.manufacturer, error) &&
         writeText(usb / "product", identity_.product, error) &&
         (identity_.serial.empty() || writeText(usb / "serial", identity_.serial, error)) &&
         writeText(interface / "bInterfaceNumber", twoHex(identity_.interfaceNumber), error) &&
         writeText(interface / "bInterfaceClass", "ff", error) && relativeLink(interface / "driver", ifDriver, error) &&
         writeText(portDir / "port_number", "0", error) && relativeLink(portDir / "driver", portDriver, error);
    // For ttyUSB0 this is "188:0".
    const std::string devNumber = std::to_string(UsbSerialMajor) + ":" + std::to_string(number_);
    ok = ok && writeText(ttyDir / "dev", devNumber, error) &&
         writeText(ttyDir / "uevent",
                   "MAJOR=" + std::to_string(UsbSerialMajor) + "\nMINOR=" + std::to_string(number_) +
                       "\nDEVNAME=" + name,
                   error) &&
         replaceSymlink((ttyDir / "device").string(), "../../../" + name, error) &&
         relativeLink(ttyDir / "subsystem", sys / "class/tty", error);
    // The order udev follows: the class entry, the device node, then the stable links.
    return ok && relativeLink(sys / "class/tty" / name, ttyDir, error) &&
           replaceSymlink((dev / name).string(), terminalPath, error) &&
           relativeLink(dev / "serial/by-id" / byIdName(), dev / name, error) &&
           relativeLink(dev / "serial/by-path" / byPathName(), dev / name, error);
}

void FakeUsbTree::unplug() {
    // Does nothing when unplugged, so a second call, or the destructor after an unplug, removes
    // nothing.
    if (number_ < 0)
        return;
    // Removal errors are ignored, so entries a failed plug never created are simply skipped.
    std::error_code ec;
    const fs::path dev = fs::path(root_) / "dev";
    fs::remove(dev / "serial/by-id" / byIdName(), ec);
    fs::remove(dev / "serial/by-path" / byPathName(), ec);
    fs::remove(dev / ttyName(), ec);
    fs::remove(fs::path(root_) / "sys/class/tty" / ttyName(), ec);
    // remove_all also takes the interface, port and tty directories beneath it, including their
    // driver and subsystem links.
    fs::remove_all(usbDeviceDir(), ec);
    // Remembered so that freeNumber skips this number on the next plug.
    lastNumber_ = number_;
    number_ = -1;
}

} // namespace sim
