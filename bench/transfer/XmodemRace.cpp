#include "XmodemRace.h"

#include "tests/support/ChildProcess.h"

#include "transfer/FirmwareLoader.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <random>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace transfer::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Bytes = std::vector<std::uint8_t>;

std::string program(const char* name) {
    for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
        const std::string path = std::string(dir) + name;
        if (::access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

struct Pty {
    int master = -1;
    int slave = -1;
    bool open() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            return false;
        termios mode{};
        ::tcgetattr(slave, &mode);
        ::cfmakeraw(&mode);
        ::tcsetattr(slave, TCSANOW, &mode);
        ::fcntl(master, F_SETFD, FD_CLOEXEC);
        ::fcntl(slave, F_SETFD, FD_CLOEXEC);
        return true;
    }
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

// Starts a program of lrzsz in `dir` with the pseudo-terminal `tty` as its input and output, in a
// session of its own. A program that cannot start shows as a race with no EOT.
void startOnTerminal(test_support::ChildProcess& child, std::vector<std::string> argv, const fs::path& dir, int tty) {
    test_support::ChildOptions options;
    options.stdioFd = tty;
    options.workDir = dir;
    options.newSession = true;
    std::string ignored;
    child.start(std::move(argv), options, ignored);
}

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

// Carries the sender's bytes to rx and rx's replies back. rx discards its unread input right
// after each reply, so the relay holds the sender's bytes until that flush has happened (the
// rx side is in packet mode and reports it): neither sender loses blocks to the race.
class Relay {
  public:
    Relay(int senderMaster, int rxMaster) : sender_(senderMaster), rx_(rxMaster) {}

    void fromRx() {
        Bytes data(4096);
        const ssize_t got = ::read(rx_, data.data(), data.size());
        if (got <= 0)
            return;
        if (data[0] != TIOCPKT_DATA) {
            flushed_ = flushed_ || (data[0] & TIOCPKT_FLUSHREAD) != 0;
            return;
        }
        if (!firstReply_)
            firstReply_ = Clock::now();
        writeAll(sender_, data.data() + 1, static_cast<std::size_t>(got) - 1);
    }

    void fromSender() {
        Bytes data(4096);
        const ssize_t got = ::read(sender_, data.data(), data.size());
        if (got <= 0)
            return;
        for (ssize_t i = 0; i < got; ++i)
            frame(data[static_cast<std::size_t>(i)]);
        held_.insert(held_.end(), data.begin(), data.begin() + got);
        if (!heldSince_)
            heldSince_ = Clock::now();
    }

    // Passes held bytes on once rx has flushed its input since the last bytes went to it.
    // rx's next reply only follows those bytes, so a flush seen since then, whether the pty
    // reported it before or after the reply, is the one that follows that reply.
    void release() {
        if (held_.empty())
            return;
        const auto now = Clock::now();
        const bool settled = forwarded_ ? flushed_ : firstReply_ && now - *firstReply_ > std::chrono::milliseconds(20);
        if (!settled && now - *heldSince_ < std::chrono::milliseconds(200))
            return;
        if (!settled)
            ++fallbacks_;
        writeAll(rx_, held_.data(), held_.size());
        held_.clear();
        heldSince_.reset();
        flushed_ = false;
        forwarded_ = true;
    }

    bool holding() const { return !held_.empty(); }
    bool eotSeen() const { return eot_ != Clock::time_point{}; }
    double seconds() const { return std::chrono::duration<double>(eot_ - first_).count(); }
    std::size_t blocks() const { return blocks_; }
    std::size_t fallbacks() const { return fallbacks_; }

  private:
    // Follows the sender's block framing to time the first block and the EOT.
    void frame(std::uint8_t b) {
        if (blockLeft_ > 0) {
            --blockLeft_;
            return;
        }
        if (b == 0x01) {
            if (first_ == Clock::time_point{})
                first_ = Clock::now();
            blockLeft_ = 131;
            ++blocks_;
        } else if (b == 0x04 && !eotSeen() && blocks_ > 0) {
            eot_ = Clock::now();
        }
    }

    int sender_;
    int rx_;
    std::size_t fallbacks_ = 0;
    bool flushed_ = false;
    bool forwarded_ = false;
    std::optional<Clock::time_point> firstReply_;
    Bytes held_;
    std::optional<Clock::time_point> heldSince_;
    std::size_t blockLeft_ = 0;
    std::size_t blocks_ = 0;
    Clock::time_point first_{};
    Clock::time_point eot_{};
};

bool receivedIntact(const fs::path& received, const std::vector<char>& file) {
    std::ifstream in(received, std::ios::binary);
    const std::vector<char> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return got.size() >= file.size() && std::equal(file.begin(), file.end(), got.begin()) &&
           std::all_of(got.begin() + static_cast<std::ptrdiff_t>(file.size()), got.end(),
                       [](char c) { return c == 0x1A; });
}

// The sender's side of the race: the loader in this process on the pty's slave, or sx.
struct Sender {
    test_support::ChildProcess sx;
    sim::VirtualTimers time; // never advanced: the race measures the exchange, not time-outs
    std::unique_ptr<sim::LinkConsole> console;
    std::unique_ptr<FirmwareLoader> loader;
    bool started = false;

    // Feeds rx's replies to the loader; "Прошить" right after the modem's first NAK.
    void replies(int slave) {
        Bytes data(4096);
        const ssize_t got = ::read(slave, data.data(), data.size());
        if (got > 0)
            loader->processInput(data.data(), static_cast<std::size_t>(got));
        if (!started && loader->tab().flashButtonVisible) {
            started = true;
            loader->startFlashing();
        }
    }
};

void pumpUntilEot(Relay& relay, Pty& senderSide, Pty& rxSide, Sender& sender) {
    const auto deadline = Clock::now() + std::chrono::seconds(300);
    while ((!relay.eotSeen() || relay.holding()) && Clock::now() < deadline) {
        std::vector<pollfd> fds = {{senderSide.master, POLLIN, 0}, {rxSide.master, POLLIN | POLLPRI, 0}};
        if (sender.loader)
            fds.push_back({senderSide.slave, POLLIN, 0});
        ::poll(fds.data(), fds.size(), relay.holding() ? 1 : 100);
        if (fds[1].revents & (POLLIN | POLLPRI))
            relay.fromRx();
        if (fds[0].revents & POLLIN)
            relay.fromSender();
        if (sender.loader && (fds[2].revents & POLLIN))
            sender.replies(senderSide.slave);
        relay.release();
    }
}

XmodemRun race(bool useLoader, const fs::path& dir, const fs::path& source, const std::vector<char>& file) {
    XmodemRun run;
    Pty senderSide;
    Pty rxSide;
    if (!senderSide.open() || !rxSide.open()) {
        run.error = "no pseudo-terminal";
        return run;
    }
    int on = 1;
    ::ioctl(rxSide.master, TIOCPKT, &on);
    const fs::path received = dir / (useLoader ? "by-loader.bin" : "by-sx.bin");
    test_support::ChildProcess rx;
    startOnTerminal(rx, {program("rx"), "-q", "-b", "-y", received.filename().string()}, dir, rxSide.slave);
    rxSide.closeSlave();

    Sender sender;
    if (useLoader) {
        const int slave = senderSide.slave;
        sender.console = std::make_unique<sim::LinkConsole>(
            [slave](const std::uint8_t* data, std::size_t size) { return writeAll(slave, data, size); });
        sender.loader = std::make_unique<FirmwareLoader>(Host{sender.console.get(), {}}, sender.time, dir);
        sender.loader->chooseFirmwareFile(source);
    } else {
        startOnTerminal(sender.sx, {program("sx"), "-q", "-b", source.filename().string()}, dir, senderSide.slave);
        senderSide.closeSlave();
    }

    Relay relay(senderSide.master, rxSide.master);
    pumpUntilEot(relay, senderSide, rxSide, sender);
    rx.wait(std::chrono::seconds(15));
    sender.sx.wait(std::chrono::milliseconds(0));
    run.seconds = relay.seconds();
    run.blocks = relay.blocks();
    run.heldTooLong = relay.fallbacks();
    run.ok = relay.eotSeen() && receivedIntact(received, file);
    if (!run.ok)
        run.error = (useLoader ? "loader: " : "sx: ") +
                    std::string(relay.eotSeen() ? "rx received something else" : "no EOT in time") + " (" +
                    std::to_string(relay.blocks()) + " blocks, " +
                    std::to_string(fs::exists(received) ? fs::file_size(received) : 0) + " bytes)";
    return run;
}

} // namespace

XmodemRace runXmodemRace(std::size_t size) {
    XmodemRace result;
    if (program("rx").empty() || program("sx").empty()) {
        result.skipped = "rx and sx from lrzsz are not installed";
        return result;
    }
    const fs::path dir = fs::temp_directory_path() / ("vz-xmodem-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::mt19937 generator(7);
    std::vector<char> file(size);
    for (char& c : file)
        c = static_cast<char>(generator() >> 24);
    const fs::path source = dir / "firmware.bin";
    std::ofstream(source, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));

    result.loader = race(true, dir, source, file);
    result.sx = race(false, dir, source, file);
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    return result;
}

} // namespace transfer::bench
