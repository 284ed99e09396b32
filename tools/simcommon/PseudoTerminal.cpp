/*
 * Creates and owns a raw-mode pseudo-terminal pair. openPair opens and unlocks the master, opens
 * the slave by its name, makes the slave raw and the master non-blocking, and stores the results
 * only after every step has worked. open adds the rule that the new slave path must differ from
 * `avoid`. The slave descriptor kept open here also lets unread() ask how many bytes wait in the
 * slave's input queue.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace sim {

namespace {

std::string systemError(const char* what) {
    // Reads errno at once, so it must be called directly after the call that failed.
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

bool PseudoTerminal::open(std::string& error, const std::string& avoid) {
    if (!openPair(error))
        return false;
    if (avoid.empty() || slavePath_ != avoid)
        return true;
    // The old number was free again: hold it while a second pair takes another one.
    PseudoTerminal held;
    // The first pair moves into a local so it stays open and keeps its number taken while openPair
    // allocates a second pair. The local closes the first pair when open returns.
    held.master_ = std::move(master_);
    held.slaveKeeper_ = std::move(slaveKeeper_);
    held.slavePath_ = slavePath_;
    return openPair(error);
}

bool PseudoTerminal::openPair(std::string& error) {
    UniqueFd master(::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!master.valid()) {
        error = systemError("posix_openpt");
        return false;
    }
    // Both calls are needed before the slave can be opened.
    if (::grantpt(master.get()) != 0 || ::unlockpt(master.get()) != 0) {
        error = systemError("unlockpt");
        return false;
    }
    char name[128] = {};
    // Puts the slave's path, such as /dev/pts/3, into a local buffer.
    if (::ptsname_r(master.get(), name, sizeof name) != 0) {
        error = systemError("ptsname");
        return false;
    }
    // O_NOCTTY keeps the slave from becoming the process's controlling terminal.
    UniqueFd slave(::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (!slave.valid()) {
        error = systemError(name);
        return false;
    }
    termios tio{};
    if (::tcgetattr(slave.get(), &tio) != 0) {
        error = systemError("tcgetattr");
        return false;
    }
    ::cfmakeraw(&tio);
    if (::tcsetattr(slave.get(), TCSANOW, &tio) != 0) {
        error = systemError("tcsetattr");
        return false;
    }
    // Only the master is made non-blocking; the kept slave descriptor is used only by unread().
    int flags = ::fcntl(master.get(), F_GETFL);
    if (flags < 0 || ::fcntl(master.get(), F_SETFL, flags | O_NONBLOCK) != 0) {
        error = systemError("fcntl");
        return false;
    }
    // The members change only after every step has succeeded; on an earlier return the locals
    // close whatever was opened.
    master_ = std::move(master);
    slaveKeeper_ = std::move(slave);
    slavePath_ = name;
    return true;
}

void PseudoTerminal::close() {
    master_.reset();
    slaveKeeper_.reset();
    slavePath_.clear();
}

std::size_t PseudoTerminal::unread() const {
    int queued = 0;
    // FIONREAD on the slave counts the bytes waiting in its input queue; a closed pair or a
    // failing ioctl counts as 0.
    if (!slaveKeeper_.valid() || ::ioctl(slaveKeeper_.get(), FIONREAD, &queued) != 0 || queued < 0)
        return 0;
    return static_cast<std::size_t>(queued);
}

} // namespace sim
