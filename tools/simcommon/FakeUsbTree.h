// A USB serial device as the system describes it, written under a chosen root directory so a
// port lister can be pointed at it instead of / (see the manual pages for the whole layout):
//
//   <root>/sys/devices/pci0000:00/0000:00:14.0/usb1/1-<p>/            idVendor idProduct serial
//                                                                     manufacturer product
//       1-<p>:1.<i>/                  bInterfaceNumber ("%02x"), bInterfaceClass, driver ->
//       1-<p>:1.<i>/ttyUSB<n>/        the usb-serial port: port_number, driver ->
//       1-<p>:1.<i>/ttyUSB<n>/tty/ttyUSB<n>/   dev ("188:<n>"), uevent, device -> ../../../ttyUSB<n>
//   <root>/sys/class/tty/ttyUSB<n> -> ../../devices/.../ttyUSB<n>/tty/ttyUSB<n>
//   <root>/dev/ttyUSB<n> -> the pseudo-terminal (a link: a device node cannot be made here)
//   <root>/dev/serial/by-id/usb-<manufacturer>_<product>_<serial>-if<ii>-port0 -> ../../ttyUSB<n>
//   <root>/dev/serial/by-path/pci-0000:00:14.0-usb-0:<p>:1.<i>-port0 -> ../../ttyUSB<n>
//
// This mirrors the kernel's layout for a ttyUSB port and udev's stable links. Each plug takes
// the lowest ttyUSB number that is free under the root and differs from the last one, as a
// device does that returns while a program still holds its old number; the USB port <p> is
// chosen at the first plug (the lowest free one) and kept. Not thread-safe.
#pragma once

#include <string>

namespace sim {

struct UsbIdentity {
    std::string vendorId = "1209"; // four hex digits, as idVendor holds them
    std::string productId = "0001";
    std::string manufacturer;
    std::string product;
    std::string serial; // empty: the device has none (no serial file, no serial in by-id)
    int interfaceNumber = 0;
};

class FakeUsbTree {
  public:
    FakeUsbTree(std::string root, UsbIdentity identity);
    FakeUsbTree(const FakeUsbTree&) = delete;
    FakeUsbTree& operator=(const FakeUsbTree&) = delete;
    ~FakeUsbTree() { unplug(); }

    // Writes the entries for a device whose terminal is `terminalPath`.
    bool plug(const std::string& terminalPath, std::string& error);
    // Removes them, stable links first and the device directory last, as udev and the kernel do.
    void unplug();

    bool plugged() const { return number_ >= 0; }
    std::string ttyName() const; // "ttyUSB<n>", empty while unplugged
    std::string byIdName() const;
    std::string byPathName() const;

  private:
    std::string usbDeviceDir() const;
    std::string interfaceDir() const;
    int freeNumber() const;
    int freePort() const;
    bool writeDevice(const std::string& terminalPath, std::string& error);

    std::string root_;
    UsbIdentity identity_;
    int port_ = 0;
    int number_ = -1;
    int lastNumber_ = -1;
};

} // namespace sim
