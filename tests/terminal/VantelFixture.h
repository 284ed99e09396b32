// A complete Vantel on a virtual cable: the program's end is side 0 ("virtual0"); the test plays
// the modem on side 1 through inject/takeWritten.
#pragma once

#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/VirtualCable.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace vantel_test {

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

inline std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class VantelFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        if (withWorkCharDirectory)
            QDir(dir.path()).mkpath("Logs/WorkChar");
        // The installed command-list setting, in its "off" form.
        QDir(dir.path()).mkpath("Config/ATComm");
        QFile setting(dir.filePath("Config/ATComm/ATList.nee"));
        if (setting.open(QIODevice::WriteOnly))
            setting.write("NoLoadATCommandList\r\nNoFile\r\n");
        cable = serial::VirtualCable::create("virtual0", "modem");
        ports.add("virtual0", cable, 0);
        start();
    }
    void TearDown() override { app.reset(); }

    void start() {
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        services.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3)); };
        services.writeTimeoutMs = 200;
        if (customize)
            customize(services);
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
    }

    terminal::TForm1& form() { return app->mainWindow(); }

    void openPort(const QString& name = "virtual0") {
        test_support::child<QComboBox>(form(), "ComboBox1")
            ->setEditText(name); // a name set as a whole, like a choice from the list
    }

    // What the program sent to the modem, waiting until `count` bytes are there.
    std::string sent(std::size_t count) {
        std::string out;
        waitFor(
            [&] {
                out += text(cable->takeWritten(0));
                return out.size() >= count;
            },
            2000);
        return out;
    }

    bool withWorkCharDirectory = true;
    std::function<void(terminal::VantelServices&)> customize; // set before SetUp runs
    QTemporaryDir dir;
    std::shared_ptr<serial::VirtualCable> cable;
    serial::VirtualPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<terminal::VantelApplication> app;
};

} // namespace vantel_test
