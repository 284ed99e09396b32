#include "serial/Doorbell.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace serial {

Doorbell::Doorbell() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Doorbell::~Doorbell() {
    if (fd_ >= 0)
        ::close(fd_);
}

void Doorbell::ring() {
    const std::uint64_t one = 1;
    if (fd_ >= 0 && ::write(fd_, &one, sizeof one) < 0)
        return; // the counter is full: it is rung already
}

void Doorbell::take() {
    std::uint64_t count = 0;
    if (fd_ >= 0 && ::read(fd_, &count, sizeof count) < 0)
        return; // EAGAIN: nothing rang
}

} // namespace serial
