/*
 * Helpers for tests that drive the whole application: waiting by pumping Qt events, text in the
 * code page 1251, repeatable random bytes and simple file access, plus WholeVantel, which builds a
 * VantelApplication in a fresh folder and lets a test act on it as a user would. The constructor
 * sets the options, prepares the folder and only then starts the application. Unless a port
 * provider is given, the application talks over end 0 of a virtual cable, where the test reads
 * what was sent and injects answers. The scripts, transfer and export file dialogs all take their
 * replies from one shared `answers` queue, in the order they open; screen saving has its own
 * `saveAnswers` queue.
 */
#include "tests/support/WholeVantel.h"

#include "platform/Cp1251.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

#include <random>

namespace test_support {

// The condition is checked before the clock, so one that is already true returns at once even with
// a timeout of 0. Each round pumps events for up to 5 ms, so timers, queued signals and results
// from other threads can reach the objects being watched. False comes only once the elapsed time
// has passed `timeoutMs`.
bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Unlike waitFor, there is no condition to stop early: it always spends the whole `ms` processing
// events.
void settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

std::string cp(const char* utf8) {
    return cp1251::encode(QString::fromUtf8(utf8));
}

// A fixed seed yields the same bytes on every run; each byte is the low 8 bits of one draw.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// False when the file cannot be opened or when fewer bytes were written than given.
bool writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

// "<missing>" rather than an empty string, so a file that was never written is told apart from an
// empty one in a failure message.
std::string readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// Does nothing unless VZ_SCREENSHOTS is set; the picture is saved in that folder as `name` plus
// ".png".
void saveScreenshot(QWidget* window, const char* name) {
    const QString folder = qEnvironmentVariable("VZ_SCREENSHOTS");
    if (!folder.isEmpty())
        window->grab().save(folder + "/" + name + ".png");
}

// The folder is checked, then prepared, then the application is started, so the options must all
// be set before start() runs.
WholeVantel::WholeVantel(serial::PortProvider& givenPorts, int writeTimeoutMs) {
    options.ports = &givenPorts;
    options.writeTimeoutMs = writeTimeoutMs;
    options.realClock = true;
    options.show = true;
    EXPECT_TRUE(dir.isValid());
    prepareFolder();
    start();
}

// The application goes first, while every member it was handed (ports, cable, boxes, folder) still
// exists, because a destructor's body runs before its members are destroyed.
WholeVantel::~WholeVantel() {
    app.reset();
}

void WholeVantel::prepareFolder() {
    QDir folder(dir.path());
    if (options.workCharDirectory)
        folder.mkpath(QStringLiteral("Logs/WorkChar"));
    folder.mkpath(QStringLiteral("ReseiveFile"));
    if (options.commandListSettingOff) {
        folder.mkpath(QStringLiteral("Config/ATComm"));
        writeFile(path(QStringLiteral("Config/ATComm/ATList.nee")), "NoLoadATCommandList\r\nNoFile\r\n");
    }
}

// With no provider given, "virtual0" is put on end 0 of the cable, which is the end sentNow and
// answer use.
void WholeVantel::start() {
    if (!options.ports)
        ports.add("virtual0", cable, 0);
    terminal::VantelServices services;
    services.ports = options.ports ? options.ports : &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(dir.path());
    // Without the real clock, both time sources return one fixed moment, so the times the program
    // shows and records repeat exactly from run to run.
    if (!options.realClock) {
        services.now = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3)); };
        services.nowMs = [] { return QDateTime(QDate(2026, 12, 14), QTime(10, 55, 3)).toMSecsSinceEpoch(); };
    }
    services.writeTimeoutMs = options.writeTimeoutMs;
    // Quitting is only counted, so a test can check for it without the test process ending.
    services.quit = [this] { ++quits; };
    // Runs last, so it can replace any service set above.
    if (options.customize)
        options.customize(services);
    app = std::make_unique<terminal::VantelApplication>(std::move(services));
    // The hooks can only be set once the application exists. An empty answer queue gives no file.
    scripts().chooseFile = [this](QWidget*, const scripts_ui::FileDialogRequest& request) {
        dialogs.push_back(request);
        return nextAnswer();
    };
    part().chooseFile = [this](QWidget*, const transfer_ui::OpenDialogRequest& request) {
        transferDialogs.push_back(request);
        return nextAnswer();
    };
    exchange().chooseExportFile = [this](QWidget*, const analyser_ui::SaveDialogRequest& request) {
        exportDialogs.push_back(request);
        return nextAnswer();
    };
    form().screenText().chooseSaveFile = [this](QWidget*, const terminal::ScreenSaveRequest& request) {
        saveDialogs.push_back(request);
        std::optional<terminal::ScreenSaveChoice> answer;
        if (!saveAnswers.empty()) {
            answer = saveAnswers.front();
            saveAnswers.pop_front();
        }
        return answer;
    };
    // Keeps the boxes shown while the application was being built, before the form appears.
    startupBoxes = boxes.boxes;
    if (options.show)
        form().show();
}

std::optional<QString> WholeVantel::nextAnswer() {
    if (answers.empty())
        return std::nullopt;
    std::optional<QString> answer = answers.front();
    answers.pop_front();
    return answer;
}

// The wait's own result is not checked: if opening has not ended within 15 seconds, the port is
// simply reported as not open.
bool WholeVantel::openPort(const QString& name) {
    child<QComboBox>(form(), "ComboBox1")->setEditText(name);
    // A network port opens on a thread of its own.
    waitFor([&] { return !form().session().opening(); }, 15000);
    return form().session().isOpen();
}

void WholeVantel::selectTab(int index) {
    child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(index);
}

// Shows the form and switches to tab 3 before reading "Edit14".
QString WholeVantel::sentCounter() {
    form().show();
    selectTab(3);
    QCoreApplication::processEvents();
    return child<QLineEdit>(form(), "Edit14")->text();
}

// A failed ASSERT leaves only this method, but it stops the test from pressing a button that is
// hidden or disabled, which a user could not press.
void WholeVantel::click(const char* name) {
    auto* button = child<QAbstractButton>(form(), name);
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name;
    button->click();
}

std::string WholeVantel::sentNow() {
    const std::vector<std::uint8_t> bytes = cable->takeWritten(0);
    return {bytes.begin(), bytes.end()};
}

// Collects until at least `count` bytes or 2000 ms, so the result may be longer (chunks of 3 and 4
// toward 5 give 7) or shorter on timeout.
std::string WholeVantel::sent(std::size_t count) {
    std::string out;
    waitFor(
        [&] {
            out += sentNow();
            return out.size() >= count;
        },
        2000);
    return out;
}

// Waits until the session's reply count changes, so the application has handled the injected bytes
// before the test goes on.
void WholeVantel::answer(const std::string& bytes) {
    const std::uint64_t before = form().session().replies();
    cable->inject(0, {bytes.begin(), bytes.end()});
    ASSERT_TRUE(waitFor([&] { return form().session().replies() != before; }));
}

// Trailing spaces are cut; on an all-space line find_last_not_of gives npos, npos + 1 wraps to 0,
// and the result is empty.
std::string WholeVantel::screenLine(int line) {
    const std::vector<std::uint8_t> bytes = form().screen().lineBytes(line);
    std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

QString WholeVantel::screenText() {
    QString text;
    for (int line = 0; line <= form().screen().cursorY() / 12; ++line) {
        const std::vector<std::uint8_t> bytes = form().screen().lineBytes(line);
        text += cp1251::decode({reinterpret_cast<const char*>(bytes.data()), bytes.size()}).trimmed() + '\n';
    }
    return text;
}

// Creates the file's parent folders inside the test folder first, and fails the test when the
// write fails.
void WholeVantel::write(const QString& relative, const std::string& bytes) const {
    QDir(dir.path()).mkpath(QFileInfo(path(relative)).path());
    ASSERT_TRUE(writeFile(path(relative), bytes)) << relative.toStdString();
}

// Every box shown since the application started, the startup ones included.
QStringList WholeVantel::messages() const {
    QStringList texts;
    for (const auto& box : boxes.boxes)
        texts << box.text;
    return texts;
}

} // namespace test_support
