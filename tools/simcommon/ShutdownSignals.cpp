/*
 * Turns groups of signals into descriptors: the signals are blocked for the calling thread and a
 * non-blocking signalfd collects them. The event loop can then poll for them and empty the
 * descriptor with drainDescriptor.
 */
#include "ShutdownSignals.h"

#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace sim {

namespace {

UniqueFd blocked(std::initializer_list<int> signals) {
    sigset_t set;
    sigemptyset(&set);
    for (int s : signals)
        sigaddset(&set, s);
    // Blocking must come first, or the signals' default handling would still act on them. If
    // blocking fails, an invalid descriptor is returned.
    if (::sigprocmask(SIG_BLOCK, &set, nullptr) != 0)
        return UniqueFd();
    return UniqueFd(::signalfd(-1, &set, SFD_CLOEXEC | SFD_NONBLOCK));
}

} // namespace

UniqueFd blockShutdownSignals() {
    return blocked({SIGINT, SIGTERM, SIGHUP});
}

UniqueFd blockResetSignal() {
    return blocked({SIGUSR1});
}

void drainDescriptor(int fd) {
    // Large enough for a signalfd_siginfo; an eventfd gives its 8 bytes.
    char buf[sizeof(signalfd_siginfo) * 4];
    // Reads until read returns 0 or fails; on a non-blocking descriptor that is EAGAIN once it is
    // empty.
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

} // namespace sim
