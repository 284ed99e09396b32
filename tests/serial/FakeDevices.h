// Serial devices in a FakeSystem laid out as the kernel lays them out: a USB device directory
// with its attributes, an interface directory per port, the tty entries whose `device` link
// leads into them, and udev's links under dev/serial. Each node is a pseudo-terminal, so the
// ports list and open like real ones.
#pragma once

#include "FakeSystem.h"
#include "PtyPair.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace serial::testing {

struct UsbModel {
    std::string vendorId;
    std::string productId;
    std::string manufacturer;
    std::string product;
    std::string serialNumber; // none when empty
};

class FakeDevices {
  public:
    explicit FakeDevices(FakeSystem& system)
        : system_(system), sysDir_(std::filesystem::path(system.layout().sysClassTty).parent_path().parent_path()) {}

    // A ttyUSB: its device is a usb-serial port inside the interface `interface` ("02").
    bool plugUsbSerial(const std::string& tty, const UsbModel& model, const std::string& busPosition,
                       const std::string& interface) {
        const auto port = interfaceDir(model, busPosition, interface, "option") / tty;
        std::filesystem::create_directories(port);
        link(port / "driver", sysDir_ / "bus/usb-serial/drivers/option1");
        return addTty(tty, port);
    }

    // A ttyACM: its device is the interface itself, which may describe itself.
    bool plugAcm(const std::string& tty, const UsbModel& model, const std::string& busPosition,
                 const std::string& interface, const std::string& interfaceName = {}) {
        const auto dir = interfaceDir(model, busPosition, interface, "cdc_acm");
        if (!interfaceName.empty())
            write(dir / "interface", interfaceName);
        return addTty(tty, dir);
    }

    // An on-board UART with its driver.
    bool plugUart(const std::string& tty, const std::string& driver) {
        const auto device = sysDir_ / "devices/platform" / (driver + ".0");
        std::filesystem::create_directories(device);
        link(device / "driver", sysDir_ / "bus/platform/drivers" / driver);
        if (!addTty(tty, device))
            return false;
        write(std::filesystem::path(system_.layout().sysClassTty) / tty / "type", "4");
        return true;
    }

    // The device leaves: its tty entry, its node and its pseudo-terminal go.
    void unplug(const std::string& tty) {
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(system_.layout().sysClassTty) / tty, ignored);
        std::filesystem::remove(node(tty), ignored);
        ptys_.erase(tty);
    }

    // Only the node goes, as if udev had not made it yet.
    void removeNode(const std::string& tty) {
        std::error_code ignored;
        std::filesystem::remove(node(tty), ignored);
    }

    // udev's link dev/serial/<kind>/<name> to the node of `tty` (relative, as udev makes it).
    std::string serialLink(const std::string& kind, const std::string& name, const std::string& tty) {
        const auto dir = std::filesystem::path(system_.layout().devDir) / "serial" / kind;
        std::filesystem::create_directories(dir);
        std::error_code ignored;
        std::filesystem::remove(dir / name, ignored);
        std::filesystem::create_symlink("../../" + tty, dir / name);
        return (dir / name).string();
    }

    std::string node(const std::string& tty) const { return system_.layout().devDir + "/" + tty; }
    // The far end of the device's pseudo-terminal: what a program writes to the port arrives here.
    int master(const std::string& tty) const {
        const auto found = ptys_.find(tty);
        return found == ptys_.end() ? -1 : found->second->master();
    }

  private:
    std::filesystem::path interfaceDir(const UsbModel& model, const std::string& busPosition,
                                       const std::string& interface, const std::string& driver) {
        const auto usbDevice = sysDir_ / "devices/pci0000:00/usb1" / busPosition;
        // Written once per device: its interfaces share them, and rewriting files is slow.
        if (std::filesystem::create_directories(usbDevice)) {
            write(usbDevice / "idVendor", model.vendorId);
            write(usbDevice / "idProduct", model.productId);
            write(usbDevice / "manufacturer", model.manufacturer);
            write(usbDevice / "product", model.product);
            if (!model.serialNumber.empty())
                write(usbDevice / "serial", model.serialNumber);
        }
        const auto dir = usbDevice / (busPosition + ":1." + std::to_string(std::stoi(interface, nullptr, 16)));
        if (std::filesystem::create_directories(dir)) {
            write(dir / "bInterfaceNumber", interface);
            link(dir / "driver", sysDir_ / "bus/usb/drivers" / driver);
        }
        return dir;
    }

    bool addTty(const std::string& tty, const std::filesystem::path& device) {
        auto pty = std::make_unique<PtyPair>();
        if (!pty->ok())
            return false;
        system_.addTty(tty, pty->slavePath(), false);
        link(std::filesystem::path(system_.layout().sysClassTty) / tty / "device", device);
        ptys_[tty] = std::move(pty);
        return true;
    }

    static void link(const std::filesystem::path& at, const std::filesystem::path& to) {
        std::error_code ignored;
        std::filesystem::remove(at, ignored);
        std::filesystem::create_symlink(to, at);
    }
    static void write(const std::filesystem::path& file, const std::string& text) {
        std::ofstream(file) << text << "\n";
    }

    FakeSystem& system_;
    std::filesystem::path sysDir_;
    std::map<std::string, std::unique_ptr<PtyPair>> ptys_;
};

} // namespace serial::testing
