// Figures of a whole file transfer between two complete Vantels, driven through their windows
// on the real timers (the 10 ms pump, the reader threads, the dispatchers):
//   paced:   both programs in this process on a virtual cable carrying 115200 bit/s (11520
//            bytes/s of 8N1 characters);
//   unpaced: a pseudo-terminal pair, the sender here on the master, the receiver in a second
//            process (this program started with --receive) on the slave. Two programs on one
//            GUI thread cannot share a pty: a 32 KB packet outgrows the pty's buffer while the
//            receiver's reader waits for the very thread that is writing.
// Prints effective bytes per second and, for the paced link, the share of its raw capacity.
// It prints; it never fails a build on speed.
#include "AutoReceiver.h"
#include "PtyPorts.h"
#include "tests/support/Child.h"

#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/VirtualCable.h"
#include "terminal/OKVHyperTerminal.h"
#include "transfer/ui/TransferPart.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr double LinkBytesPerSecond = 115200.0 / 10.0;

void prepare(const QTemporaryDir& dir) {
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"})
        QDir(dir.path()).mkpath(QString::fromLatin1(sub));
}

struct Program {
    explicit Program(serial::PortProvider& ports) {
        prepare(dir);
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        services.writeTimeoutMs = 10000;
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
    }
    bool open(const QString& port) {
        test_support::child<QComboBox>(app->mainWindow(), "ComboBox1")->setEditText(port);
        if (!app->mainWindow().session().isOpen())
            return false;
        test_support::child<QTabWidget>(app->mainWindow(), "PageControl1")->setCurrentIndex(1);
        boxes.clear(); // the start-up's own notices
        return true;
    }

    QTemporaryDir dir;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<terminal::VantelApplication> app;
};

struct Result {
    bool ok = false;
    double seconds = 0;
};

std::string randomBytes(std::size_t size) {
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

bool pump(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

std::string readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// `sender` offers a file of `size` bytes; `accept` plays the receiving user. Timed from the
// offer to the acknowledgement of the last packet; `receivedPath` must then hold the file.
Result transfer(Program& sender, std::size_t size, const std::function<bool()>& accept,
                const std::function<QString()>& receivedPath) {
    const std::string data = randomBytes(size);
    const QString source = sender.dir.filePath("bench.bin");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), static_cast<qint64>(size)) != qint64(size))
        return {};
    file.close();
    sender.app->transfer().chooseFile = [source](QWidget*, const transfer_ui::OpenDialogRequest&) {
        return std::optional<QString>(source);
    };
    sender.app->transfer().ChooseSendFile();
    QWidget& send = *sender.app->windows().Form6;

    QElapsedTimer clock;
    clock.start();
    sender.app->transfer().SpeedButton12Click();
    if (!accept() || !pump([&] { return send.isVisible(); }, 10000))
        return {};
    if (!pump([&] { return !send.isVisible(); }, 600000))
        return {};
    Result result;
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    result.ok = readAll(receivedPath()) == data && sender.boxes.boxes.empty();
    return result;
}

void print(const char* what, std::size_t size, const Result& r, bool paced) {
    if (r.seconds <= 0) {
        std::printf("%-40s %8zu bytes  FAILED\n", what, size);
        return;
    }
    const double bytesPerSecond = static_cast<double>(size) / r.seconds;
    std::printf("%-40s %8zu bytes %8.2f s %10.0f B/s", what, size, r.seconds, bytesPerSecond);
    if (paced)
        std::printf("  %5.1f %% of %.0f B/s", 100.0 * bytesPerSecond / LinkBytesPerSecond, LinkBytesPerSecond);
    std::printf("%s\n", r.ok ? "" : "  (the file differs or a message was shown)");
    std::fflush(stdout);
}

Result pacedCable(std::size_t size) {
    auto cable = serial::VirtualCable::create("benchA", "benchB");
    cable->setPacing(115200);
    serial::VirtualPortProvider ports;
    ports.add("benchA", cable, 0);
    ports.add("benchB", cable, 1);
    Program a(ports);
    Program b(ports);
    if (!a.open("benchA") || !b.open("benchB"))
        return {};
    QWidget& receive = *b.app->windows().Form5;
    auto accept = [&] {
        if (!pump([&] { return receive.isVisible(); }, 10000))
            return false;
        receive.findChild<QPushButton*>(QStringLiteral("SpeedButton1"))->click();
        return true;
    };
    Result r = transfer(a, size, accept, [&] { return b.dir.filePath("ReseiveFile/bench.bin"); });
    r.ok = r.ok && b.boxes.boxes.empty();
    return r;
}

Result pseudoTerminal(std::size_t size) {
    transfer_ui_test::PtyLink link;
    QTemporaryDir peerDir;
    prepare(peerDir);
    QProcess peer;
    peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    peer.start(QCoreApplication::applicationFilePath(),
               {"--receive", QString::fromStdString(link.slavePath()), peerDir.path()});
    if (!link.ok() || !peer.waitForStarted() || !pump([&] { return peer.canReadLine(); }, 60000))
        return {};
    transfer_ui_test::PtyPortProvider ports;
    ports.addMaster("master", link);
    Program a(ports);
    if (!a.open("master"))
        return {};
    Result r = transfer(
        a, size, [] { return true; }, [&] { return peerDir.filePath("ReseiveFile/bench.bin"); });
    pump([&] { return peer.state() == QProcess::NotRunning; }, 10000);
    r.ok = r.ok && peer.exitCode() == 0;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--receive")
        return transfer_ui_test::runAutoReceiver(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                                                 600000);
    constexpr std::size_t Size = 200 * 1024;
    print("virtual cable paced at 115200 bit/s", Size, pacedCable(Size), true);
    print("pseudo-terminal pair, unpaced", Size, pseudoTerminal(Size), false);
    print("pseudo-terminal pair, unpaced", 40 * Size, pseudoTerminal(40 * Size), false);
    return 0;
}
