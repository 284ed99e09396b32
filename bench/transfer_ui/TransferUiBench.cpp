// Figures of a whole file transfer between two complete Vantels in one process, driven through
// their windows on the real timers (the 10 ms pump, the reader threads, the dispatchers):
//   paced:   a virtual cable carrying 115200 bit/s (11520 bytes/s of 8N1 characters);
//   unpaced: a pseudo-terminal pair, one program on the master, the other on the slave.
// Prints effective bytes per second and, for the paced link, the share of its raw capacity.
// It prints; it never fails a build on speed.
#include "PtyPorts.h"

#include "platform/MessageBoxes.h"
#include "serial/VirtualCable.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelApplication.h"
#include "transfer/ui/TransferPart.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>

namespace {

constexpr double LinkBytesPerSecond = 115200.0 / 10.0;

struct Program {
    explicit Program(serial::PortProvider& ports) {
        for (const char* sub : {"Logs/WorkChar", "ReseiveFile"}) QDir(dir.path()).mkpath(QString::fromLatin1(sub));
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        services.writeTimeoutMs = 10000;
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
    }
    bool open(const QString& port) {
        app->mainWindow().ComboBox1->setEditText(port);
        if (!app->mainWindow().portOpen()) return false;
        app->mainWindow().PageControl1->setCurrentIndex(1);
        return true;
    }

    QTemporaryDir dir;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<terminal::VantelApplication> app;
};

struct Result {
    bool identical = false;
    double seconds = 0;
};

std::string randomBytes(std::size_t size) {
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

bool pump(const std::function<bool()>& done, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Program a offers a file of `size` bytes, program b accepts it at once; timed from the offer
// to the acknowledgement of the last packet at a.
Result transfer(Program& a, Program& b, std::size_t size) {
    const std::string data = randomBytes(size);
    const QString source = a.dir.filePath("bench.bin");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(data.data(), static_cast<qint64>(size)) != qint64(size))
        return {};
    file.close();
    a.app->transfer().chooseFile = [source](QWidget*, const transfer_ui::OpenDialogRequest&) {
        return std::optional<QString>(source);
    };
    a.app->transfer().ChooseSendFile();
    QWidget& receive = *b.app->windows().Form5;
    QWidget& send = *a.app->windows().Form6;
    auto* accept = receive.findChild<QPushButton*>(QStringLiteral("SpeedButton1"));

    QElapsedTimer clock;
    clock.start();
    a.app->transfer().SpeedButton12Click();
    if (!pump([&] { return receive.isVisible(); }, 10000)) return {};
    accept->click();
    if (!pump([&] { return send.isVisible(); }, 10000)) return {};
    if (!pump([&] { return !send.isVisible(); }, 600000)) return {};
    Result result;
    result.seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    QFile received(b.dir.filePath("ReseiveFile/bench.bin"));
    result.identical = received.open(QIODevice::ReadOnly) && received.readAll().toStdString() == data &&
                       a.boxes.boxes.empty() && b.boxes.boxes.empty();
    return result;
}

void print(const char* what, std::size_t size, const Result& r, bool paced) {
    if (r.seconds <= 0) {
        std::printf("%-44s FAILED\n", what);
        return;
    }
    const double bytesPerSecond = static_cast<double>(size) / r.seconds;
    std::printf("%-44s %8zu bytes %8.2f s %10.0f B/s", what, size, r.seconds, bytesPerSecond);
    if (paced) std::printf("  %5.1f %% of %.0f B/s", 100.0 * bytesPerSecond / LinkBytesPerSecond, LinkBytesPerSecond);
    std::printf("%s\n", r.identical ? "" : "  (file differs or a message was shown)");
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
    if (!a.open("benchA") || !b.open("benchB")) return {};
    return transfer(a, b, size);
}

Result pseudoTerminal(std::size_t size) {
    transfer_ui_test::PtyLink link;
    transfer_ui_test::PtyPortProvider ports;
    ports.addMaster("master", link);
    Program a(ports);
    Program b(ports);
    if (!link.ok() || !b.open(QString::fromStdString(link.slavePath())) || !a.open("master")) return {};
    return transfer(a, b, size);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    constexpr std::size_t Size = 200 * 1024;
    print("virtual cable paced at 115200 bit/s", Size, pacedCable(Size), true);
    print("pseudo-terminal pair, unpaced", Size, pseudoTerminal(Size), false);
    print("pseudo-terminal pair, unpaced", 8 * Size, pseudoTerminal(8 * Size), false);
    return 0;
}
