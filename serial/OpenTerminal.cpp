#include "serial/OpenTerminal.h"

#include "serial/BusyPort.h"
#include "serial/DeviceChecks.h"
#include "serial/TermiosPort.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace serial {

namespace {

// TIOCEXCL keeps other users out but not root; the flock keeps out every opener that asks.
Status takeExclusively(int fd) {
    // The lock comes first so a refused opener leaves the holder's exclusive flag alone.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Status::fromErrno(errno == EWOULDBLOCK ? EBUSY : errno);
    if (::ioctl(fd, TIOCEXCL) != 0)
        return Status::fromErrno(errno);
    return Status::ok();
}

enum class Holder { Named, Unnamed };

// The descriptor of `path`, held exclusively, or -1 with `status` saying why not. A device another
// program holds (EBUSY from its TIOCEXCL or its lock) is refused naming that program when asked:
// a look through /proc that the port listing, which only wants a yes or no, does without.
int openExclusively(const std::string& path, const SystemLayout& layout, Holder holder, Status& status) {
    status = checkBeforeOpen(path, layout);
    if (!status)
        return -1;
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        status = Status::fromErrno(errno);
    } else {
        status = checkOpenedIsTerminal(fd);
        if (status)
            status = takeExclusively(fd);
        if (status)
            return fd;
        ::close(fd);
    }
    if (status.code == EBUSY && holder == Holder::Named)
        status = busyPortStatus(status.code, path, layout);
    return -1;
}

} // namespace

std::unique_ptr<Port> openTerminalDeviceIn(const std::string& path, const SystemLayout& layout, Status& status) {
    const int fd = openExclusively(path, layout, Holder::Named, status);
    if (fd < 0)
        return nullptr;
    return TermiosPort::adopt(path, fd, status);
}

Status probeTerminalDevice(const std::string& path, const SystemLayout& layout) {
    Status status;
    const int fd = openExclusively(path, layout, Holder::Unnamed, status);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    return status;
}

std::unique_ptr<Port> openTerminalDevice(const std::string& path, Status& status) {
    return openTerminalDeviceIn(path, SystemLayout{}, status);
}

} // namespace serial
