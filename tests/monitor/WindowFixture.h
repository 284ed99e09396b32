// A complete ZELview window on a virtual cable, with recorded message boxes and its files
// in a temporary directory.
#pragma once

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/VirtualCable.h"

namespace monitor::test {

inline constexpr const char* PortA = "/dev/ttyUSB0";

// The system's list is the virtual ports, or only those named in `listed`.
class TestPorts final : public serial::PortProvider {
  public:
    std::unique_ptr<serial::Port> open(const std::string& name, serial::Status& s) override {
        return virtualPorts.open(name, s);
    }
    std::vector<std::string> list() override { return listed ? *listed : virtualPorts.list(); }
    void add(const std::string& name, std::shared_ptr<serial::VirtualCable> cable, int side) {
        virtualPorts.add(name, std::move(cable), side);
    }
    serial::PortIdentity identify(const std::string& name) override { return virtualPorts.identify(name); }
    std::string locate(const serial::PortIdentity& identity) override { return virtualPorts.locate(identity); }
    std::unique_ptr<serial::DeviceArrivals> watchArrivals(const serial::PortIdentity& identity,
                                                          std::string& error) override {
        return virtualPorts.watchArrivals(identity, error);
    }

    serial::VirtualPortProvider virtualPorts;
    std::optional<std::vector<std::string>> listed;
};

class WindowFixture {
  public:
    // `ports` are added in this order; the first is the monitor's end of `cable`.
    explicit WindowFixture(std::initializer_list<const char*> names = {PortA}) {
        bool first = true;
        for (const char* name : names) {
            ports.add(name, first ? cable : spare, 0);
            first = false;
        }
    }

    TMainForm& open() {
        MainFormOptions o;
        o.ports = provider ? provider : &ports;
        o.boxes = &boxes;
        o.settingsPath = iniPath();
        o.debugLogPath = dir.filePath("debug.txt");
        o.pictureDirectory = pictureDirectory;
        o.backgroundDirectory = backgroundDirectory;
        form = std::make_unique<TMainForm>(o);
        return *form;
    }

    QString iniPath() const { return dir.filePath("ZELview.ini"); }
    void setIni(const QString& key, const QVariant& value) const {
        QSettings(iniPath(), QSettings::IniFormat).setValue(key, value);
    }

    // What the monitor sent.
    std::string written() {
        const auto bytes = cable->takeWritten(0);
        return {bytes.begin(), bytes.end()};
    }
    // The device's log arrives at the monitor.
    void device(const std::string& text) { cable->inject(0, std::vector<std::uint8_t>(text.begin(), text.end())); }

    QTemporaryDir dir;
    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    std::shared_ptr<serial::VirtualCable> spare = serial::VirtualCable::create();
    TestPorts ports;
    serial::PortProvider* provider = nullptr; // the ports the window opens; null: `ports`
    platform::RecordingMessageBoxes boxes;
    QString pictureDirectory = VZ_PICTURE_DIR;
    QString backgroundDirectory = VZ_PICTURE_DIR;
    std::unique_ptr<TMainForm> form;
};

} // namespace monitor::test
