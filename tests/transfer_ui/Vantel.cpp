/*
 * Test helpers that create and read files, plus a Vantel that builds a complete application in a
 * temporary start directory. The application reports through recording message boxes and chooses
 * files from a queue of scripted answers. Tests drive it the way a user would: type a port name to
 * open the port, pick a tab, click buttons by object name, then read back the recorded messages or
 * the screen text.
 */
#include "Vantel.h"
#include "tests/support/Child.h"

#include "platform/Cp1251.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <random>

namespace transfer_ui_test {

// A fixed seed gives the same bytes on every run. Each byte is the low 8 bits of one mt19937 draw,
// so a file written by the sender can be compared byte for byte with what the receiver stored.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// Truncate makes a reused path start empty. The result is true only when every byte was written.
bool writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// The "<missing>" marker keeps a file that is absent or unreadable apart from an existing empty
// one, which reads as "".
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// The subfolders are created before the application is built, so logs and received files have
// somewhere to go from the start.
Vantel::Vantel(serial::PortProvider& ports, int writeTimeoutMs) {
    EXPECT_TRUE(dir_.isValid());
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sub));
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes_;
    services.startDirectory = platform::StartDirectory(dir_.path());
    services.writeTimeoutMs = writeTimeoutMs;
    app_ = std::make_unique<terminal::VantelApplication>(std::move(services));
    // Every request is recorded, including cancelled ones. Answers are used in order, front first.
    // An empty queue returns an empty optional, which the tab treats as a cancelled dialog.
    part().chooseFile = [this](QWidget*, const transfer_ui::OpenDialogRequest& request) {
        dialogs.push_back(request);
        if (answers.empty())
            return std::optional<QString>();
        std::optional<QString> answer = answers.front();
        answers.pop_front();
        return answer;
    };
    form().show();
}

// The application holds pointers to boxes_ and to the port provider, so it is destroyed before
// them.
Vantel::~Vantel() {
    app_.reset();
}

// Setting the edit text opens the port, so success is read back from the session and not from the
// combo box.
bool Vantel::openPort(const QString& name) {
    test_support::child<QComboBox>(form(), "ComboBox1")->setEditText(name);
    return form().session().isOpen();
}

void Vantel::selectTab(int index) {
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(index);
}

// The test fails when the button is hidden or disabled, because a user could not click it either.
void Vantel::click(const char* name) {
    auto* button = form().findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    button->click();
}

QStringList Vantel::messages() const {
    QStringList texts;
    for (const auto& box : boxes_.boxes)
        texts << box.text;
    return texts;
}

QString Vantel::screenText() {
    QString text;
    for (int line = 0; line <= form().screen().cursorY() / 12; ++line) {
        const std::vector<std::uint8_t> bytes = form().screen().lineBytes(line);
        text += cp1251::decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}).trimmed() + '\n';
    }
    return text;
}

} // namespace transfer_ui_test
