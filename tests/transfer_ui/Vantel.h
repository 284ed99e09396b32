// One complete Vantel for the transfer tests: its own start directory (with Logs/WorkChar,
// Logs and ReseiveFile), recording message boxes and open dialogs that answer from a queue.
#pragma once

#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "transfer/ui/QweryFile.h"
#include "transfer/ui/SendFile.h"
#include "transfer/ui/TransferPart.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace transfer_ui_test {

inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Lets events run for `ms` milliseconds.
inline void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Set VZ_SCREENSHOTS to a folder to look at the windows as the tests leave them.
inline void saveScreenshot(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("VZ_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + "/" + name + ".png");
}

inline QString u(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string randomBytes(std::size_t size, unsigned seed);
bool writeFile(const QString& path, const std::string& bytes);
std::string readFile(const QString& path); // "<missing>" when it cannot be read

class Vantel {
  public:
    // `writeTimeoutMs`: how long a write may go without the port taking a byte.
    explicit Vantel(serial::PortProvider& ports, int writeTimeoutMs = 2000);
    ~Vantel();

    terminal::TForm1& form() { return app_->mainWindow(); }
    transfer_ui::TransferPart& part() { return app_->transfer(); }
    transfer_ui::TForm5& form5() { return static_cast<transfer_ui::TForm5&>(*app_->windows().Form5); }
    transfer_ui::TForm6& form6() { return static_cast<transfer_ui::TForm6&>(*app_->windows().Form6); }
    // A control of the main window by its name; fails the test when there is none.
    template <typename W> W* control(const char* name) {
        W* widget = form().findChild<W*>(QString::fromLatin1(name));
        if (widget == nullptr)
            ADD_FAILURE() << "no control " << name;
        return widget;
    }

    // Types the port's name into the port list, which opens it.
    bool openPort(const QString& name);
    void selectTab(int index);
    // The tab's buttons, clicked like a user.
    void click(const char* name);

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QStringList messages() const;
    void clearMessages() { boxes_.clear(); }
    // The text of the terminal screen from its first line to the cursor's, one line each.
    QString screenText();

    // Answers for the open dialogs, in order; an empty answer cancels.
    std::deque<std::optional<QString>> answers;
    std::vector<transfer_ui::OpenDialogRequest> dialogs;

  private:
    QTemporaryDir dir_;
    platform::RecordingMessageBoxes boxes_;
    std::unique_ptr<terminal::VantelApplication> app_;
};

} // namespace transfer_ui_test
