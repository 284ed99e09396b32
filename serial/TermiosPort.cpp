/*
 * Runs a serial port on a local terminal descriptor: adopt() switches it to raw mode, creates two
 * eventfds and gives the port ownership of all three. Every wait polls the close event along with
 * what it awaits, and input waits and rests also poll the interrupt event, so close() and
 * interruptWait() can end a blocked caller. Most operations enter gate_ first and refuse once the
 * port is closing. Reads and writes retry on EINTR and treat EAGAIN as no data or as a reason to
 * wait for POLLOUT.
 */
#include "serial/TermiosPort.h"

#include "serial/Deadline.h"
#include "serial/TermiosFlags.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace serial {

namespace {

// Adds 1 to the eventfd counter, making it readable; a failed write is ignored.
void signalEvent(int event) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(event, &one, sizeof one);
}

// Reading an eventfd returns and zeroes its counter; the descriptor is non-blocking, so the read
// returns at once when nothing was signalled.
void clearEvent(int event) {
    std::uint64_t value = 0;
    [[maybe_unused]] const auto n = ::read(event, &value, sizeof value);
}

constexpr int DrainPollMs = 5;

Status closedStatus() {
    return Status::failure(ECANCELED, "порт закрыт");
}

Status putIntoRawMode(int fd) {
    termios tio{};
    if (::tcgetattr(fd, &tio) != 0)
        return Status::fromErrno(errno);
    makeRaw(tio);
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return Status::fromErrno(errno);
    return Status::ok();
}

} // namespace

// Takes ownership of fd: on any failure it closes fd and any eventfd already made, and returns
// null with status set. Each step runs only if the one before succeeded, so a raw-mode failure
// creates no eventfds.
std::unique_ptr<TermiosPort> TermiosPort::adopt(std::string name, int fd, Status& status) {
    status = putIntoRawMode(fd);
    const int closeEvent = status ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    const int interruptEvent = closeEvent >= 0 ? ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK) : -1;
    if (status && interruptEvent < 0)
        status = Status::fromErrno(errno);
    if (!status) {
        if (closeEvent >= 0)
            ::close(closeEvent);
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<TermiosPort> port(new TermiosPort(std::move(name), fd, closeEvent, interruptEvent));
    port->rememberInitialLines();
    return port;
}

TermiosPort::TermiosPort(std::string name, int fd, int closeEvent, int interruptEvent)
    : name_(std::move(name)), fd_(fd), closeEvent_(closeEvent), interruptEvent_(interruptEvent) {}

TermiosPort::~TermiosPort() {
    close();
}

void TermiosPort::close() {
    // The first callback signals closeEvent_, which every wait, write wait and drain poll watches.
    // The second releases the exclusive hold and closes all three descriptors.
    gate_.close([this] { signalEvent(closeEvent_); },
                [this] {
                    ::ioctl(fd_, TIOCNXCL); // the next opener may be another process
                    ::close(fd_);
                    ::close(closeEvent_);
                    ::close(interruptEvent_);
                });
}

Status TermiosPort::setQueueSizes(std::size_t, std::size_t) {
    // The kernel sizes its tty buffers itself.
    return gate_.closing() ? closedStatus() : Status::ok();
}

void TermiosPort::interruptWait() {
    GateVisit visit(gate_);
    if (!visit)
        return;
    // The flag is set before the signal, so a wait that wakes on the event finds a flag to take.
    interruptPending_ = true;
    signalEvent(interruptEvent_);
}

void TermiosPort::clearInterrupt() {
    GateVisit visit(gate_);
    if (visit)
        takeInterrupt();
}

// Consumes a pending interrupt and zeroes the eventfd, so the next poll does not report it again.
bool TermiosPort::takeInterrupt() {
    if (!interruptPending_.exchange(false))
        return false;
    clearEvent(interruptEvent_);
    return true;
}

WaitResult TermiosPort::waitForInput(int timeoutMs, Status* failure) {
    return wait(true, timeoutMs, failure);
}

WaitResult TermiosPort::rest(int timeoutMs) {
    // Should waiting on our own events fail, the rest is over and the reader looks at the port.
    const WaitResult result = wait(false, timeoutMs, nullptr);
    return result == WaitResult::Failed ? WaitResult::Timeout : result;
}

WaitResult TermiosPort::wait(bool forInput, int timeoutMs, Status* failure) {
    GateVisit visit(gate_);
    // An interrupt that arrived before this call ends it at once as Closed.
    if (!visit || takeInterrupt())
        return WaitResult::Closed;
    const Deadline deadline(timeoutMs);
    for (;;) {
        // poll() passes over a negative descriptor: a rest does not look at the device.
        pollfd fds[3] = {{forInput ? fd_ : -1, POLLIN, 0}, {closeEvent_, POLLIN, 0}, {interruptEvent_, POLLIN, 0}};
        const int ready = ::poll(fds, 3, deadline.remainingMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0) {
            if (failure)
                *failure = Status::fromErrno(errno);
            return WaitResult::Failed;
        }
        if (ready == 0)
            return WaitResult::Timeout;
        // The order settles ties: close beats an interrupt, which beats the device state.
        if (fds[1].revents != 0)
            return WaitResult::Closed;
        if (fds[2].revents != 0) {
            // A wake-up whose flag an earlier wait already took is stale: keep waiting.
            clearEvent(interruptEvent_);
            if (interruptPending_.exchange(false))
                return WaitResult::Closed;
            continue;
        }
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return hangUpOrReady(failure);
        return WaitResult::Ready;
    }
}

// A hung-up device keeps signalling; only what it still holds is worth a Ready.
WaitResult TermiosPort::hangUpOrReady(Status* failure) {
    // FIONREAD counts bytes the driver still holds: 3 queued after a hang-up give Ready so they
    // can be read, while 0 gives Failed with EIO.
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) == 0 && queued > 0)
        return WaitResult::Ready;
    if (failure)
        *failure = Status::failure(EIO, "устройство больше не доступно");
    return WaitResult::Failed;
}

Status TermiosPort::queuedInput(std::size_t& count) {
    count = 0;
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    int queued = 0;
    if (::ioctl(fd_, FIONREAD, &queued) != 0)
        return Status::fromErrno(errno);
    count = static_cast<std::size_t>(queued);
    return Status::ok();
}

Status TermiosPort::read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    // Zero capacity returns ok without touching the device.
    if (capacity == 0)
        return Status::ok();
    for (;;) {
        // With VMIN and VTIME at 0 from raw mode, read returns at once, and 0 means nothing is
        // queued.
        const auto n = ::read(fd_, buffer, capacity);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return Status::ok();
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return Status::ok();
        return Status::fromErrno(errno);
    }
}

Status TermiosPort::write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs) {
    written = 0;
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    const Deadline deadline(timeoutMs);
    // Writes as much as the driver takes in each call, and a short write just advances written. On
    // 0 or EAGAIN it waits for POLLOUT with the time left, and a timeout or close returns with
    // written counting what went out.
    while (written < count) {
        const auto n = ::write(fd_, data + written, count - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return Status::fromErrno(errno);
        if (Status waited = waitWritable(deadline.remainingMs()); !waited)
            return waited;
    }
    return Status::ok();
}

// Waits once for the device to accept more or for a close. A timeout gives ETIMEDOUT, and an error
// or hang-up on the device gives EIO.
Status TermiosPort::waitWritable(int timeoutMs) {
    for (;;) {
        pollfd fds[2] = {{fd_, POLLOUT, 0}, {closeEvent_, POLLIN, 0}};
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return Status::fromErrno(errno);
        if (ready == 0)
            return Status::failure(ETIMEDOUT, "запись не завершилась за отведённое время");
        if (fds[1].revents != 0)
            return closedStatus();
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
            return Status::failure(EIO, "устройство больше не доступно");
        return Status::ok();
    }
}

Status TermiosPort::purge(unsigned flags) {
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    const bool input = (flags & PurgeInput) != 0;
    const bool output = (flags & PurgeOutput) != 0;
    if (!input && !output)
        return Status::ok();
    // Both flags flush both queues in one call, while PurgeInput alone gives TCIFLUSH.
    const int queue = input && output ? TCIOFLUSH : (input ? TCIFLUSH : TCOFLUSH);
    if (::tcflush(fd_, queue) != 0)
        return Status::fromErrno(errno);
    return Status::ok();
}

Status TermiosPort::drain() {
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    // tcdrain() alone could hold close() off forever behind a stalled handshake: wait for the
    // driver's queue here, where close can interrupt, and let tcdrain see the last bytes out.
    for (;;) {
        int pending = 0;
        // An ioctl failure or an empty queue ends the loop. The poll on closeEvent_ doubles as the
        // 5 ms sleep, and only a signalled close returns early.
        if (::ioctl(fd_, TIOCOUTQ, &pending) != 0 || pending <= 0)
            break;
        pollfd closing{closeEvent_, POLLIN, 0};
        if (::poll(&closing, 1, DrainPollMs) > 0)
            return closedStatus();
    }
    if (::tcdrain(fd_) != 0)
        return Status::fromErrno(errno);
    return Status::ok();
}

} // namespace serial
