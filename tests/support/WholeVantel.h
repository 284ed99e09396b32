// A complete Vantel for the window tests: its own start folder, a virtual cable of its own (the
// program's end is "virtual0", the test plays the modem on the other end) or ports the test
// gives it, recording message boxes, file dialogs that answer from a queue, and the ways a test
// looks at it. VantelTest is the same as a GoogleTest fixture.
#pragma once

#include "analyser/ui/ExchangePart.h"
#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "scripts/ui/FileDialog.h"
#include "scripts/ui/ScriptsPart.h"
#include "serial/VirtualCable.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/ScreenTextActions.h"
#include "tests/support/Child.h"
#include "transfer/ui/FileChooser.h"
#include "transfer/ui/QweryFile.h"
#include "transfer/ui/SendFile.h"
#include "transfer/ui/TransferPart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Turns the event loop until `condition` holds; false after `timeoutMs`.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
// Lets events run for `ms` milliseconds (for a look at a window, never to wait for a result).
void settle(int ms);

// UTF-8 test text as a QString, and as the Windows-1251 bytes files and the port carry.
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}
std::string cp(const char* utf8);

inline std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}
inline std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

std::string randomBytes(std::size_t size, unsigned seed);
bool writeFile(const QString& path, const std::string& bytes);
std::string readFile(const QString& path); // "<missing>" when it cannot be read
// Set VZ_SCREENSHOTS to a folder to look at the windows as the tests leave them.
void saveScreenshot(QWidget* window, const char* name);

struct VantelOptions {
    serial::PortProvider* ports = nullptr; // null: a cable of its own
    int writeTimeoutMs = 200;
    bool workCharDirectory = true;
    bool commandListSettingOff = false; // writes Config/ATComm/ATList.nee in its "off" form
    bool realClock = false;             // otherwise 2026-12-14 10:55:03 for ever
    bool show = false;
    std::function<void(terminal::VantelServices&)> customize; // the last word on the services
};

class WholeVantel {
  public:
    // Nothing is made yet: set `options`, then prepareFolder() and start().
    WholeVantel() = default;
    // Prepared, started and shown on `ports` at once.
    explicit WholeVantel(serial::PortProvider& givenPorts, int writeTimeoutMs = 2000);
    virtual ~WholeVantel();
    WholeVantel(const WholeVantel&) = delete;
    WholeVantel& operator=(const WholeVantel&) = delete;

    void prepareFolder();
    void start();

    terminal::TForm1& form() { return app->mainWindow(); }
    scripts_ui::ScriptsPart& scripts() { return app->scripts(); }
    transfer_ui::TransferPart& part() { return app->transfer(); }
    transfer_ui::TForm5& form5() { return static_cast<transfer_ui::TForm5&>(*app->windows().Form5); }
    transfer_ui::TForm6& form6() { return static_cast<transfer_ui::TForm6&>(*app->windows().Form6); }
    analyser_ui::ExchangePart& exchange() { return app->exchange(); }
    QWidget& formExchange() { return *app->windows().FormExchange; }
    template <typename W> W* control(const char* name) { return child<W>(form(), name); }

    // Types the port's name into the port list as a whole, which opens it (a network port once
    // its opening has ended).
    bool openPort(const QString& name = QStringLiteral("virtual0"));
    void selectTab(int index);
    // The sent-bytes counter as the user reads it: the window shown at the test tab. Its text
    // follows a frame later, so callers wait for the number they expect.
    QString sentCounter();
    // A button of the main window clicked like a user; it must be visible and enabled.
    void click(const char* name);

    // What the program wrote to the modem since the last look (writes are synchronous), or
    // waiting until `count` bytes are there.
    std::string sentNow();
    std::string sent(std::size_t count);
    // The modem answers; returns once the reader has handed the bytes over.
    void answer(const std::string& bytes);

    // The characters on one line of the terminal screen, trailing blanks cut; the screen from
    // its first line to the cursor's, one line each.
    std::string screenLine(int line);
    QString screenText();

    QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const std::string& bytes) const;
    std::string read(const QString& relative) const { return readFile(path(relative)); }
    QStringList messages() const;
    // The timers of the transfer cores that are running. With none running, no reader and no
    // upload, the program sends and shows nothing on its own.
    QStringList runningTransferTimers() { return part().runningTimers(); }
    void clearMessages() { boxes.clear(); }

    VantelOptions options;
    QTemporaryDir dir;
    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create("virtual0", "modem");
    serial::VirtualPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::vector<platform::RecordingMessageBoxes::Box> startupBoxes; // shown during start-up
    std::unique_ptr<terminal::VantelApplication> app;
    int quits = 0;
    // Answers for every file dialog, in order; an empty answer cancels. The requests are kept.
    std::deque<std::optional<QString>> answers;
    std::vector<scripts_ui::FileDialogRequest> dialogs;
    std::vector<transfer_ui::OpenDialogRequest> transferDialogs;
    std::vector<analyser_ui::SaveDialogRequest> exportDialogs;
    // Answers for the screen's save dialog, in order; an empty answer cancels.
    std::deque<std::optional<terminal::ScreenSaveChoice>> saveAnswers;
    std::vector<terminal::ScreenSaveRequest> saveDialogs;

  private:
    std::optional<QString> nextAnswer();
};

// The command-list setting is installed in its "off" form, and the test ticks the script
// steps itself (Timer2 waits an hour).
class VantelTest : public ::testing::Test, public WholeVantel {
  protected:
    VantelTest() { options.commandListSettingOff = true; }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        prepareFolder();
        prepare();
        start();
        child<QTimer>(form(), "Timer2")->setInterval(3600 * 1000);
    }
    void TearDown() override { app.reset(); }
    // Files the program finds at start-up.
    virtual void prepare() {}
    // The modem's adapter is pulled out: the open port fails as a vanished device does.
    void unplug() {
        ASSERT_TRUE(ports.unplug("virtual0"));
        ASSERT_TRUE(waitFor([&] { return !form().session().isOpen(); }));
        QCoreApplication::processEvents();
    }
    // And put back under the same name; the program, waiting for it, opens it again.
    void plugBack() {
        ports.add("virtual0", cable, 0);
        ASSERT_TRUE(waitFor([&] { return form().session().isOpen(); }, 1000)) << "the port opens again";
        QCoreApplication::processEvents();
    }
};

} // namespace test_support
