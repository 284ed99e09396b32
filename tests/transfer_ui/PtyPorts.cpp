/*
 * Opens a pseudo-terminal pair in raw mode and serves its master as serial ports, each on its own
 * duplicated descriptor, while the link keeps the originals until it is destroyed. The provider
 * opens a master for each name registered with addMaster, and any other name as a terminal device
 * path.
 */
#include "PtyPorts.h"

#include "serial/TermiosPort.h"

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace transfer_ui_test {

PtyLink::PtyLink() {
    char name[256] = {};
    // On failure both descriptors are -1, so ok() is false and the destructor closes nothing.
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = name;
    // Raw mode turns off echo and line editing, so binary bytes pass through unchanged.
    termios mode{};
    ::tcgetattr(slave_, &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave_, TCSANOW, &mode);
    // Close-on-exec keeps these descriptors out of child processes such as the peer.
    for (int fd : {master_, slave_})
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

PtyLink::~PtyLink() {
    for (int fd : {master_, slave_})
        if (fd >= 0)
            ::close(fd);
}

std::unique_ptr<serial::Port> PtyLink::openMaster(const std::string& name, serial::Status& status) const {
    // A duplicate lets the port close its own descriptor while the link's master stays open for
    // later opens.
    const int fd = ::fcntl(master_, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        status = serial::Status::fromErrno(errno);
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return serial::TermiosPort::adopt(name, fd, status);
}

std::unique_ptr<serial::Port> PtyPortProvider::open(const std::string& name, serial::Status& status) {
    if (const auto found = masters_.find(name); found != masters_.end())
        return found->second->openMaster(name, status);
    return serial::openTerminalDevice(name, status);
}

} // namespace transfer_ui_test
