// A pseudo-terminal held by Vantel or ZELview in a process of its own: a second program, or a
// plain open, is refused with a message naming the holding process and its PID, and the port
// opens again once the holder has ended.
#include "PtyPair.h"

#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WholeVantel.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace serial::testing {
namespace {

using test_support::waitFor;

// ZELview with its own settings that list `port`, on the system's ports.
struct Zelview {
    // The ini must list the port before the form is built, because the form reads its port list
    // when it is made. Message boxes are recorded instead of shown.
    explicit Zelview(const std::string& port) {
        const QString ini = dir.filePath(QStringLiteral("ZELview.ini"));
        QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Ports/Extra"), QStringList{listed(port)});
        monitor::MainFormOptions options;
        options.ports = &ports;
        options.boxes = &boxes;
        options.settingsPath = ini;
        options.debugLogPath = dir.filePath(QStringLiteral("debug.txt"));
        options.pictureDirectory = QStringLiteral(VZ_PICTURE_DIR);
        options.backgroundDirectory = QStringLiteral(VZ_PICTURE_DIR);
        form = std::make_unique<monitor::TMainForm>(options);
    }
    // The same conversion serves both for writing the setting and for looking the entry up, so the
    // two always match.
    static QString listed(const std::string& port) { return QString::fromStdString(port); }
    // Combo entries carry the "Порт:" prefix; the result is -1 when the port is not listed.
    int index(const std::string& port) const {
        return form->CB_Port->findText(QString::fromUtf8("Порт:") + listed(port));
    }
    // Selects the port's entry and presses start, just as a user would.
    void start(const std::string& port) {
        form->CB_Port->setCurrentIndex(index(port));
        form->ButtonStartClick();
    }

    // Holds the ini and the debug log; it is removed together with the struct.
    QTemporaryDir dir;
    SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<monitor::TMainForm> form;
};

// Which opener tries the port while another process holds it.
enum class Second { Vantel, Zelview, PlainOpen };

struct HeldPort {
    const char* name;
    const char* holder; // the holding program's executable
    Second second;
};

class HeldByAnotherProcess : public ::testing::TestWithParam<HeldPort> {};

TEST_P(HeldByAnotherProcess, TheSecondOpenerIsToldWhichProcessHoldsThePort) {
    PtyPair pty;
    ASSERT_TRUE(pty.ok());
    const std::string path = pty.slavePath();
    // ZELview lists its ports when its window is made: the port was free then.
    std::unique_ptr<Zelview> zelview;
    if (GetParam().second == Second::Zelview) {
        zelview = std::make_unique<Zelview>(path);
        ASSERT_GE(zelview->index(path), 0);
    }

    // The holder's stdout is piped so the test can wait for its "holding" line. That line means
    // the port is held before the second opener tries it.
    test_support::ChildProcess holder;
    test_support::ChildOptions options;
    options.stdoutPipe = true;
    std::string error;
    ASSERT_TRUE(holder.start({GetParam().holder, path, "60000"}, options, error)) << error;
    ASSERT_EQ(holder.line(std::chrono::seconds(60)), "holding");

    // The kernel keeps the first 15 bytes of the executable's name as the process's name.
    const std::string name = std::filesystem::path(GetParam().holder).filename().string().substr(0, 15);
    // The reason every opener must pass on: the EBUSY text, the holder's name truncated to 15
    // characters, and its PID. Each opener wraps it in its own message.
    const std::string reason = std::string(std::strerror(EBUSY)) + ": порт занят программой " + name + " (PID " +
                               std::to_string(holder.pid()) + ")";
    switch (GetParam().second) {
    case Second::Vantel: {
        SystemPortProvider ports;
        test_support::WholeVantel vantel(ports);
        vantel.openPort(QString::fromStdString(path));
        // Opening is reported through a message box, so the test polls until one is recorded.
        ASSERT_TRUE(waitFor([&] { return !vantel.boxes.boxes.empty(); }));
        EXPECT_EQ(vantel.boxes.boxes.back().text.toStdString(), "Ошибка открытия порта \n(" + reason + ")");
        EXPECT_FALSE(vantel.form().session().isOpen());
        break;
    }
    case Second::Zelview:
        zelview->start(path);
        ASSERT_TRUE(waitFor([&] { return !zelview->boxes.boxes.empty(); }));
        EXPECT_EQ(zelview->boxes.boxes.back().text.toStdString(),
                  path + ": Нет доступа ! COM - порт занят!\n(" + reason + ")");
        EXPECT_FALSE(zelview->form->running());
        break;
    case Second::PlainOpen: {
        Status status;
        // A plain open returns a null pointer and carries the reason as its text with no wrapping.
        EXPECT_EQ(openTerminalDevice(path, status), nullptr);
        EXPECT_EQ(status.code, EBUSY);
        EXPECT_EQ(status.text, reason);
        break;
    }
    }

    // Once the holder is killed the same path must open, so the refusal depends on a live holder.
    holder.kill();
    Status status;
    EXPECT_NE(openTerminalDevice(path, status), nullptr) << status.text;
}

// Each pairing of holder and second opener; the holder's executable comes from a build-time macro.
INSTANTIATE_TEST_SUITE_P(Programs, HeldByAnotherProcess,
                         ::testing::Values(HeldPort{"TwoVantels", VZ_HOLDING_VANTEL, Second::Vantel},
                                           HeldPort{"TwoZelviews", VZ_HOLDING_ZELVIEW, Second::Zelview},
                                           HeldPort{"ZelviewAfterVantel", VZ_HOLDING_VANTEL, Second::Zelview},
                                           HeldPort{"VantelAfterZelview", VZ_HOLDING_ZELVIEW, Second::Vantel},
                                           HeldPort{"PlainOpenAfterVantel", VZ_HOLDING_VANTEL, Second::PlainOpen}),
                         [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace serial::testing
