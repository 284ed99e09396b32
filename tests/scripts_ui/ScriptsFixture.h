// A complete Vantel on a virtual cable for the command list and script windows. The program's
// end is side 0; the test plays the modem on side 1 through inject/takeWritten. File dialogs
// answer from a queue and are recorded; Timer2 is slowed down so that the test ticks it.
#pragma once

#include "apps/vantel/VantelApplication.h"
#include "platform/Cp1251.h"
#include "platform/MessageBoxes.h"
#include "scripts/ui/FileDialog.h"
#include "scripts/ui/ScriptsPart.h"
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

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scripts_ui_test {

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

// UTF-8 test text as the Windows-1251 bytes files and the port carry.
inline std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}
inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class ScriptsFixture : public ::testing::Test {
  public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath("Logs/WorkChar");
        prepare();
        cable = serial::VirtualCable::create("virtual0", "modem");
        ports.add("virtual0", cable, 0);
        start();
    }
    void TearDown() override { app.reset(); }

    // Files the program finds at start-up.
    virtual void prepare() {}

    void start() {
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        services.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3)); };
        services.writeTimeoutMs = 200;
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
        part().chooseFile = [this](QWidget*, const scripts_ui::FileDialogRequest& request) {
            dialogs.push_back(request);
            if (answers.empty())
                return std::optional<QString>();
            std::optional<QString> answer = answers.front();
            answers.pop_front();
            return answer;
        };
        test_support::child<QTimer>(form(), "Timer2")->setInterval(3600 * 1000); // the test ticks it
        startupBoxes = boxes.boxes;
        boxes.clear();
    }

    terminal::TForm1& form() { return app->mainWindow(); }
    scripts_ui::ScriptsPart& part() { return app->scripts(); }
    template <typename W> W* child(QWidget* window, const char* name) {
        W* widget = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    void openPort() {
        test_support::child<QComboBox>(form(), "ComboBox1")->setEditText("virtual0");
        ASSERT_TRUE(form().session().isOpen());
        boxes.clear();
    }

    // What the program has written to the modem since the last look (writes are synchronous).
    std::string sentNow() {
        const std::vector<std::uint8_t> bytes = cable->takeWritten(0);
        return {bytes.begin(), bytes.end()};
    }

    // The modem answers; returns once the reader has handed the bytes over.
    void answer(const std::string& bytes) {
        form().session().replyReceived().store(false);
        cable->inject(0, {bytes.begin(), bytes.end()});
        ASSERT_TRUE(waitFor([&] { return form().session().replyReceived().load(); }));
    }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    void write(const QString& relative, const std::string& bytes) const {
        QDir(dir.path()).mkpath(QFileInfo(path(relative)).path());
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::string read(const QString& relative) const {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return "<missing>";
        return file.readAll().toStdString();
    }
    // The characters on one line of the terminal screen, trailing blanks cut.
    std::string screenLine(int line) {
        const std::vector<std::uint8_t> bytes = form().screen().lineBytes(line);
        std::string text(bytes.begin(), bytes.end());
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    QTemporaryDir dir;
    std::shared_ptr<serial::VirtualCable> cable;
    serial::VirtualPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::vector<platform::RecordingMessageBoxes::Box> startupBoxes; // shown during start-up
    std::unique_ptr<terminal::VantelApplication> app;
    std::vector<scripts_ui::FileDialogRequest> dialogs;
    std::deque<std::optional<QString>> answers;
};

} // namespace scripts_ui_test
