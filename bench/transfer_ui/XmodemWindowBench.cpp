// XMODEM firmware upload through the whole Vantel program (reader thread, hand-over, the
// programming tab with its counters and gauges, WritePort) into lrzsz's rx, beside lrzsz's sx
// sending the same file to rx, interleaved, three repetitions. Both go through the same relay:
// rx discards its unread input right after each reply, so the relay holds the sender's bytes
// until rx's flush has happened (rx's side is in packet mode and reports it). Prints the median
// rates and their ratio with the goal beside it; never fails on speed.
//
//   vantel_xmodem_bench [kibibytes=1024] [repetitions=3]
#include "apps/vantel/VantelApplication.h"
#include "bench/Figures.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"
#include "transfer/ui/TransferPart.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using bench::load;
using bench::median;

using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

// Opens a pseudo-terminal pair and puts the slave in raw mode, so XMODEM's binary blocks pass
// without echo, line editing or CR/LF translation. If openpty fails, both descriptors stay -1 and
// name stays empty.
struct Pty {
    int master = -1;
    int slave = -1;
    std::string name;
    Pty() {
        char path[256] = {};
        if (::openpty(&master, &slave, path, nullptr, nullptr) != 0)
            return;
        name = path;
        termios mode{};
        ::tcgetattr(slave, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave, TCSANOW, &mode);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    }
    // Called right after a child is spawned on the slave, so the child holds the only open slave.
    // Setting -1 makes a second call, or the destructor, do nothing.
    void closeSlave() {
        if (slave >= 0)
            ::close(slave);
        slave = -1;
    }
    ~Pty() {
        closeSlave();
        if (master >= 0)
            ::close(master);
    }
};

// Forks. The parent gets the child's pid, or -1 if the fork failed. The child starts a new session
// with the given terminal as stdin and stdout and stderr discarded. It exits with 126 if it cannot
// enter dir, and 127 if exec fails.
pid_t spawn(const std::vector<std::string>& argv, const QString& dir, int tty) {
    // Converted before the fork, so the child needs only the std::string.
    const std::string where = dir.toStdString();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::setsid();
    ::dup2(tty, 0);
    ::dup2(tty, 1);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 2);
    if (::chdir(where.c_str()) != 0)
        ::_exit(126);
    // These pointers borrow from argv's strings, which stay alive until execvp replaces the
    // process.
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Polls every 5 ms for up to graceMs, then kills the child and waits for it. With 15000 that is
// about 3000 polls. A pid of zero or below, from a failed spawn, is ignored.
void reap(pid_t pid, int graceMs) {
    if (pid <= 0)
        return;
    for (int waited = 0; waited < graceMs; waited += 5) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        ::usleep(5000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

// Loops over partial writes and retries EINTR and EAGAIN at once. A write of 0 or any other error
// returns false with part of the data written.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(fd, data, size);
        if (put < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Carries the sender's bytes to rx and rx's replies back on its own thread, holding the
// sender's bytes until rx has flushed its input since the bytes it was last given. Times the
// first block and the EOT as they pass.
class Relay {
  public:
    // Packet mode on rx's master makes every read start with a status byte. TIOCPKT_DATA means
    // data follows, while other values carry flags such as TIOCPKT_FLUSHREAD when rx discards its
    // input.
    Relay(int senderMaster, int rxMaster) : sender_(senderMaster), rx_(rxMaster) {
        int on = 1;
        ::ioctl(rx_, TIOCPKT, &on);
        // The thread starts inside the constructor. thread_ is the last member declared, so every
        // other member is constructed before run() begins.
        thread_ = std::thread([this] { run(); });
    }
    // The loop notices stop_ within one poll timeout, at most 20 ms.
    ~Relay() {
        stop_ = true;
        thread_.join();
    }
    bool eotSeen() const { return eotSeen_; }
    // Measures from the first SOH to the first EOT after it, so it is meaningful only once
    // eotSeen() is true.
    double seconds() const { return std::chrono::duration<double>(eot_ - first_).count(); }
    std::size_t blocks() const { return blocks_; }
    std::size_t fallbacks() const { return fallbacks_; }

  private:
    void run() {
        while (!stop_) {
            // rx is polled for POLLPRI as well as POLLIN, since packet-mode status changes can
            // arrive that way.
            pollfd fds[] = {{sender_, POLLIN, 0}, {rx_, POLLIN | POLLPRI, 0}};
            ::poll(fds, 2, held_.empty() ? 20 : 1);
            // rx is read before the sender, so a flush reported in this round is known before
            // release() decides.
            if (fds[1].revents & (POLLIN | POLLPRI))
                fromRx();
            if (fds[0].revents & POLLIN)
                fromSender();
            release();
        }
    }
    void fromRx() {
        Bytes data(4096);
        const ssize_t got = ::read(rx_, data.data(), data.size());
        if (got <= 0)
            return;
        if (data[0] != TIOCPKT_DATA) {
            // The flag only accumulates here. release() alone clears it, once it has forwarded a
            // batch.
            flushed_ = flushed_ || (data[0] & TIOCPKT_FLUSHREAD) != 0;
            return;
        }
        // rx's first reply arrives before the relay has forwarded anything. Its time stands in for
        // a flush until the first batch goes out.
        if (!firstReply_)
            firstReply_ = Clock::now();
        writeAll(sender_, data.data() + 1, static_cast<std::size_t>(got) - 1);
    }
    void fromSender() {
        Bytes data(4096);
        const ssize_t got = ::read(sender_, data.data(), data.size());
        if (got <= 0)
            return;
        // Every byte is framed as it arrives, before it is held. Block and EOT times therefore
        // mark when the sender produced them, not when rx got them.
        for (ssize_t i = 0; i < got; ++i)
            frame(data[static_cast<std::size_t>(i)]);
        held_.insert(held_.end(), data.begin(), data.begin() + got);
        if (!heldSince_)
            heldSince_ = Clock::now();
    }
    // rx's next reply only follows the bytes it was given, so a flush seen since then is the
    // one that follows that reply.
    void release() {
        if (held_.empty())
            return;
        const auto now = Clock::now();
        // Before the first forward, the held bytes count as settled once rx's first reply is more
        // than 20 ms old. For example, a reply at t=0 and a block at t=5 ms release it when a
        // round runs after t=20 ms. After the first forward, only a reported flush settles them.
        const bool settled = forwarded_ ? flushed_ : firstReply_ && now - *firstReply_ > std::chrono::milliseconds(20);
        // Unsettled bytes wait at most 200 ms from the oldest held byte. Then they are sent anyway
        // and counted as a fallback.
        if (!settled && now - *heldSince_ < std::chrono::milliseconds(200))
            return;
        if (!settled)
            ++fallbacks_;
        // The whole held batch goes to rx in one write. Clearing flushed_ afterwards makes the
        // next batch wait for a flush that follows it.
        writeAll(rx_, held_.data(), held_.size());
        held_.clear();
        heldSince_.reset();
        flushed_ = false;
        forwarded_ = true;
    }
    // Counts only the bytes a sender emits. After each SOH, the next 131 bytes are skipped
    // unexamined, so data bytes equal to 0x01 or 0x04 are never taken as headers.
    void frame(std::uint8_t b) {
        if (blockLeft_ > 0) {
            --blockLeft_;
            return;
        }
        if (b == 0x01) {
            if (blocks_ == 0)
                first_ = Clock::now();
            blockLeft_ = 131;
            // Each SOH is counted, including blocks the sender repeats.
            ++blocks_;
        } else if (b == 0x04 && !eotSeen_ && blocks_ > 0) {
            eot_ = Clock::now();
            eotSeen_ = true;
        }
    }

    int sender_;
    int rx_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> eotSeen_{false};
    std::size_t fallbacks_ = 0;
    bool flushed_ = false;
    // Switches release() from the first-reply rule to the flush rule after the first batch.
    bool forwarded_ = false;
    std::optional<Clock::time_point> firstReply_;
    Bytes held_;
    std::optional<Clock::time_point> heldSince_;
    // Bytes of the current block still to be skipped.
    std::size_t blockLeft_ = 0;
    std::size_t blocks_ = 0;
    Clock::time_point first_{};
    Clock::time_point eot_{};
    std::thread thread_;
};

// Runs the Qt event loop in 5 ms slices until done() holds or limitMs passes. It returns false on
// timeout. The Vantel windows advance only while events are processed here.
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

// XMODEM pads the last block with 0x1A, so the received file may be longer than the original. The
// original must be a prefix and every extra byte must be 0x1A. For example, a 1000-byte file may
// arrive as 1024 bytes ending in 24 such bytes. A missing file reads as empty.
bool receivedIntact(const QString& path, const Bytes& file) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    const Bytes got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got.size() >= file.size() && std::equal(file.begin(), file.end(), got.begin()) &&
           std::all_of(got.begin() + static_cast<std::ptrdiff_t>(file.size()), got.end(),
                       [](std::uint8_t c) { return c == 0x1A; });
}

struct Run {
    bool ok = false;
    double rate = 0; // kB/s, first block to EOT
    std::size_t blocks = 0;
    std::size_t fallbacks = 0;
    std::string error;
};

// The rate is in decimal kilobytes per second. For example, 1048576 bytes in 10 s gives about
// 104.9 kB/s. Without an EOT the rate stays 0.
Run finish(const Relay& relay, const QString& received, const Bytes& file) {
    Run run;
    run.blocks = relay.blocks();
    run.fallbacks = relay.fallbacks();
    run.ok = relay.eotSeen() && receivedIntact(received, file);
    if (relay.eotSeen())
        run.rate = file.size() / 1e3 / relay.seconds();
    if (!run.ok)
        run.error = relay.eotSeen() ? "rx received something else" : "no EOT in time";
    return run;
}

// Vantel opens the sender pair's slave as its serial port at 115200. The relay joins that pair's
// master to rx's master.
Run throughVantel(const QString& dir, const QString& source, const Bytes& file) {
    Pty senderSide;
    Pty rxSide;
    const QString received = QStringLiteral("by-vantel.bin");
    QFile::remove(dir + "/" + received);

    platform::RecordingMessageBoxes boxes;
    serial::SystemPortProvider ports;
    QDir(dir).mkpath("Logs/WorkChar");
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(dir);
    services.writeTimeoutMs = 10000;
    terminal::VantelApplication app(std::move(services));
    terminal::TForm1& form = app.mainWindow();
    form.show();
    test_support::child<QComboBox>(form, "ComboBox1")->setEditText(QString::fromStdString(senderSide.name));
    test_support::child<QComboBox>(form, "ComboBox2")->setEditText(QStringLiteral("115200"));
    test_support::child<QTabWidget>(form, "PageControl1")->setCurrentIndex(2);
    // Drops the notices shown at start-up, so any box left afterwards belongs to the upload.
    boxes.clear();

    Run run;
    {
        Relay relay(senderSide.master, rxSide.master);
        const pid_t rx = spawn({"rx", "-q", "-b", "-y", received.toStdString()}, dir, rxSide.slave);
        rxSide.closeSlave();
        auto* flash = form.findChild<QPushButton*>(QStringLiteral("SpeedButton15"));
        // If the button never appears within 20 s, nothing is uploaded and finish() reports no
        // EOT.
        if (pump([&] { return flash->isVisible(); }, 20000)) {
            // The file hook is replaced before the button click, so the file is chosen without an
            // open dialog.
            app.transfer().chooseFile = [source](QWidget*, const transfer_ui::OpenDialogRequest&) {
                return std::optional<QString>(source);
            };
            form.findChild<QPushButton*>(QStringLiteral("SpeedButton14"))->click();
            flash->click(); // "Прошить"
            // Waits up to ten minutes for the EOT and for PageControl1 to be enabled again.
            pump([&] { return relay.eotSeen() && test_support::child<QTabWidget>(form, "PageControl1")->isEnabled(); },
                 600000);
        }
        // rx gets up to 15 s after the EOT to finish writing before it is killed. finish() reads
        // the file only after this.
        reap(rx, 15000);
        run = finish(relay, dir + "/" + received, file);
    }
    if (!boxes.boxes.empty())
        run.error += " (message: " + boxes.boxes.front().text.toStdString() + ")";
    return run;
}

Run throughSx(const QString& dir, const QString& source, const Bytes& file) {
    Pty senderSide;
    Pty rxSide;
    const QString received = QStringLiteral("by-sx.bin");
    QFile::remove(dir + "/" + received);
    // Declared after both Pty objects, so it is destroyed first and its thread stops before their
    // descriptors close.
    Relay relay(senderSide.master, rxSide.master);
    const pid_t rx = spawn({"rx", "-q", "-b", "-y", received.toStdString()}, dir, rxSide.slave);
    rxSide.closeSlave();
    // sx runs in dir, where source lives, so the bare file name finds it.
    const pid_t sx = spawn({"sx", "-q", "-b", QFileInfo(source).fileName().toStdString()}, dir, senderSide.slave);
    senderSide.closeSlave();
    pump([&] { return relay.eotSeen(); }, 600000);
    reap(rx, 15000);
    reap(sx, 2000);
    return finish(relay, dir + "/" + received, file);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Arguments are taken in order: kibibytes (default 1024), then repetitions (default 3).
    const std::size_t kib = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 3;
    // Exits with 0 when rx or sx is missing, so an absent lrzsz never fails a build.
    if (::access("/usr/bin/rx", X_OK) != 0 || ::access("/usr/bin/sx", X_OK) != 0) {
        std::printf("skipped: rx and sx from lrzsz are not installed\n");
        return 0;
    }
    QTemporaryDir dir;
    Bytes file(kib * 1024);
    // The fixed seed makes every run send the same bytes, taken from the top 8 bits of each 32-bit
    // output.
    std::mt19937 random(7);
    for (auto& b : file)
        b = static_cast<std::uint8_t>(random() >> 24);
    const QString source = dir.filePath("firmware.bin");
    {
        QFile out(source);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<qint64>(file.size()));
    }
    std::printf("XMODEM upload of %zu KiB into rx through a flush-sparing relay, %d repetitions, platform %s\n", kib,
                repetitions, QGuiApplication::platformName().toLocal8Bit().constData());
    std::printf("load average before: %s\n", load().c_str());
    std::vector<double> vantel, sx, ratios;
    // Vantel and sx run back to back in each repetition, so load changes hit both alike. Only
    // repetitions where both succeed enter the medians.
    for (int rep = 0; rep < repetitions; ++rep) {
        const Run v = throughVantel(dir.path(), source, file);
        const Run s = throughSx(dir.path(), source, file);
        std::printf("run %d: Vantel %.0f kB/s (%zu blocks, %zu relay fallbacks%s%s), sx %.0f kB/s (%zu blocks%s%s)\n",
                    rep + 1, v.rate, v.blocks, v.fallbacks, v.ok ? "" : ", FAILED: ", v.error.c_str(), s.rate, s.blocks,
                    s.ok ? "" : ", FAILED: ", s.error.c_str());
        std::fflush(stdout);
        if (!v.ok || !s.ok)
            continue;
        vantel.push_back(v.rate);
        sx.push_back(s.rate);
        ratios.push_back(v.rate / s.rate);
    }
    // This is the median of the per-repetition ratios, not a ratio of the medians. For example,
    // ratios 0.9, 1.1 and 1.0 give 1.0.
    const double ratio = median(ratios);
    std::printf("Vantel's loader %.0f kB/s, sx %.0f kB/s: ratio %.2f (goal >= 1.0) %s\n", median(vantel), median(sx),
                ratio, ratio >= 1.0 ? "met" : "NOT met");
    std::printf("load average after: %s\n", load().c_str());
    return 0;
}
