/*
 * Runs a program with the slave side of a raw pseudo-terminal as its standard input and output,
 * and talks to it through the master descriptor. start must come first; write, read and drain then
 * all work on master_, and wait keeps reading while the child runs. In packet mode, read strips
 * the status byte the master puts before each read and counts input flushes instead of returning
 * them as data.
 */
#include "PtyPeer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace transfer::test {

// Names are tried in order, each across all three directories, so an earlier name wins even when a
// later one sits in an earlier directory.
std::string findProgram(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        for (const char* dir : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
            const std::string path = dir + name;
            if (::access(path.c_str(), X_OK) == 0)
                return path;
        }
    }
    return {};
}

// Raw mode keeps the slave's line discipline from echoing or translating bytes. Close-on-exec
// keeps the master out of the started program.
bool openRawPty(int& master, int& slave) {
    if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    termios mode{};
    ::tcgetattr(slave, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave, TCSANOW, &mode);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    return true;
}

// wait(0) gives the program no further time before it is ended; the master is closed afterwards.
PtyPeer::~PtyPeer() {
    wait(std::chrono::milliseconds(0));
    if (master_ >= 0)
        ::close(master_);
}

bool PtyPeer::start(const std::vector<std::string>& argv, const std::filesystem::path& workDir, std::string& error,
                    bool packetMode) {
    int slave = -1;
    if (!openRawPty(master_, slave)) {
        error = std::string("openpty: ") + std::strerror(errno);
        return false;
    }
    int on = 1;
    // Packet mode is recorded only when the ioctl succeeds, so read never strips a byte the master
    // did not add.
    packetMode_ = packetMode && ::ioctl(master_, TIOCPKT, &on) == 0;
    test_support::ChildOptions options;
    options.stdioFd = slave;
    options.workDir = workDir;
    options.newSession = true;
    const bool started = child_.start(argv, options, error);
    ::close(slave);
    return started;
}

bool PtyPeer::write(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::write(master_, data, size);
        // EINTR and EAGAIN retry at once; a zero or failed write returns false with part of the
        // data possibly sent.
        if (put < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (put <= 0)
            return false;
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

std::vector<std::uint8_t> PtyPeer::read(std::chrono::milliseconds timeout) {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0 || !(p.revents & POLLIN))
        return {};
    // A single read of up to 4096 bytes; a failed read yields empty data.
    std::vector<std::uint8_t> data(4096);
    const ssize_t got = ::read(master_, data.data(), data.size());
    data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (!packetMode_ || data.empty())
        return data;
    // Packet mode: a leading 0 means data follows, anything else is a status byte alone.
    if (data[0] != TIOCPKT_DATA) {
        if (data[0] & TIOCPKT_FLUSHREAD)
            ++flushes_;
        return {};
    }
    data.erase(data.begin());
    return data;
}

void PtyPeer::drain() {
    // Reads until nothing is ready at once, then discards whatever is still queued in both
    // directions.
    while (!read(std::chrono::milliseconds(0)).empty()) {
    }
    ::tcflush(master_, TCIOFLUSH);
}

int PtyPeer::wait(std::chrono::milliseconds timeout) {
    // Keep the pty drained so the program is never blocked writing.
    return child_.wait(timeout, [this] { read(std::chrono::milliseconds(5)); });
}

} // namespace transfer::test
