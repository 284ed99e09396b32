// Receive-path throughput of Vantel: the dispatcher alone (64 KiB chunks, every byte drawn,
// listed for the ASCII view and logged), and the whole program draining a pseudo-terminal pair
// beside a plain reader draining the same kind of pair. Prints MB/s; never fails on speed.
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/OutCHARinASCII.h"
#include "terminal/VantelApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <poll.h>
#include <pty.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t Chunk = 64 * 1024;

struct Program {
    QTemporaryDir dir;
    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<terminal::VantelApplication> app;
    Program() {
        QDir(dir.path()).mkpath("Logs/WorkChar");
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
    }
    terminal::TForm1& form() { return app->mainWindow(); }
};

std::vector<std::uint8_t> sampleText(std::size_t size) {
    static const char line[] = "+CSQ: 21,0\r\nOK\r\nAT+CREG?\r\n+CREG: 0,1\r\nRING\r\n";
    std::vector<std::uint8_t> data(size);
    for (std::size_t i = 0; i < size; ++i) data[i] = static_cast<std::uint8_t>(line[i % (sizeof line - 1)]);
    return data;
}

double dispatcherRate(Program& program, int chunks) {
    const auto data = sampleText(Chunk);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < chunks; ++i) {
        program.form().dispatchReceived(data.data(), data.size());
        program.form().screen().render();
        QCoreApplication::processEvents();
    }
    return double(Chunk) * chunks / 1e6 / (clock.nsecsElapsed() / 1e9);
}

// A pair of connected terminals: `master` is written by the test, `slaveName` is read.
// Either a kernel pseudo-terminal pair, or two pseudo-terminals joined by socat (the way
// engineers usually make a virtual null-modem cable).
struct PtyPair {
    int master = -1;
    int slave = -1;
    std::string slaveName;
    pid_t socat = -1;
    QTemporaryDir links;

    explicit PtyPair(bool viaSocat) {
        if (!viaSocat) {
            char name[256] = {};
            if (openpty(&master, &slave, name, nullptr, nullptr) == 0) slaveName = name;
            return;
        }
        const std::string a = links.filePath("a").toStdString(), b = links.filePath("b").toStdString();
        socat = fork();
        if (socat == 0) {
            const std::string left = "pty,raw,echo=0,link=" + a, right = "pty,raw,echo=0,link=" + b;
            execlp("socat", "socat", left.c_str(), right.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 500 && (access(a.c_str(), F_OK) != 0 || access(b.c_str(), F_OK) != 0); ++i)
            usleep(10000);
        master = ::open(a.c_str(), O_RDWR | O_NOCTTY);
        slaveName = b;
    }
    // For the plain reader: the read end opened raw.
    int openReadEnd() {
        if (slave >= 0) return slave;
        slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        return slave;
    }
    ~PtyPair() {
        if (master >= 0) ::close(master);
        if (slave >= 0) ::close(slave);
        if (socat > 0) {
            kill(socat, SIGTERM);
            waitpid(socat, nullptr, 0);
        }
    }
};

// Fills the master side as fast as the pair accepts, `total` bytes.
std::thread writer(int fd, std::size_t total) {
    return std::thread([fd, total] {
        const auto data = sampleText(Chunk);
        std::size_t done = 0;
        while (done < total) {
            const ssize_t n = ::write(fd, data.data(), std::min(Chunk, total - done));
            if (n > 0) done += static_cast<std::size_t>(n);
            else if (errno != EAGAIN && errno != EINTR) break;
        }
    });
}

double plainReaderRate(std::size_t total, bool viaSocat) {
    PtyPair pair(viaSocat);
    const int fd = pair.openReadEnd();
    termios raw{};
    tcgetattr(fd, &raw);
    cfmakeraw(&raw);
    tcsetattr(fd, TCSANOW, &raw);
    std::thread fill = writer(pair.master, total);
    std::vector<std::uint8_t> buffer(Chunk);
    std::size_t got = 0;
    QElapsedTimer clock;
    clock.start();
    while (got < total) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n > 0) got += static_cast<std::size_t>(n);
        else break;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    fill.join();
    return got / 1e6 / seconds;
}

struct ProgramRun {
    double rate = 0;
    int paints = 0;
    double seconds = 0;
};

class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

ProgramRun programRate(std::size_t total, bool viaSocat) {
    PtyPair pair(viaSocat);
    Program program;
    auto& form = program.form();
    form.show();
    PaintCounter counter;
    form.findChild<QWidget*>("Image1")->installEventFilter(&counter);
    form.ComboBox1->setEditText(QString::fromStdString(pair.slaveName)); // Terminal mode
    std::thread fill = writer(pair.master, total);
    QElapsedTimer clock;
    clock.start();
    // Block in the event loop like the program does, looking at the count now and then.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (form.receivedBytes() >= total || clock.elapsed() > 60000) loop.quit();
    });
    check.start(20);
    loop.exec();
    ProgramRun run;
    run.seconds = clock.nsecsElapsed() / 1e9;
    run.rate = form.receivedBytes() / 1e6 / run.seconds;
    run.paints = counter.paints;
    form.SpeedButton26Click();
    fill.join();
    if (!program.boxes.boxes.empty())
        std::printf("  (message: %s)\n", program.boxes.boxes.front().text.toLocal8Bit().constData());
    return run;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    {
        Program program;
        std::printf("dispatcher, Terminal mode, 64 KiB chunks: %.1f MB/s (goal >= 30)\n",
                    dispatcherRate(program, 400));
    }
    {
        Program program;
        program.form().PageControl1->setCurrentIndex(3);
        program.app->windows().Form4->show();
        const double rate = dispatcherRate(program, 200);
        std::printf("dispatcher, Test mode with the ASCII view open: %.1f MB/s\n", rate);
        QElapsedTimer clock;
        clock.start();
        const auto burst = sampleText(Chunk);
        program.form().dispatchReceived(burst.data(), burst.size());
        QCoreApplication::processEvents();
        std::printf("  one 64 KiB burst handled and painted in %.1f ms\n", clock.nsecsElapsed() / 1e6);
    }
    for (bool viaSocat : {true, false}) {
        const std::size_t total = (viaSocat ? 64u : 256u) * 1024 * 1024;
        const double plain = plainReaderRate(total, viaSocat);
        const ProgramRun run = programRate(total, viaSocat);
        std::printf("%s, %zu MiB: Vantel %.1f MB/s, plain reader %.1f MB/s, ratio %.2f (goals >= 20 MB/s, >= 0.5)\n",
                    viaSocat ? "socat pseudo-terminal pair" : "kernel pseudo-terminal pair", total >> 20, run.rate,
                    plain, run.rate / plain);
        std::printf("  screen repaints while data poured in: %d in %.1f s (%.0f per second)\n", run.paints,
                    run.seconds, run.paints / run.seconds);
    }
    return 0;
}
