/*
 * Runs a device simulator on its own thread. Its loop gets a blocking eventfd that stops it and a
 * non-blocking one that restarts the device. The destructor signals stop and joins only when the
 * start succeeded.
 */
#include "RunningZel.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace simtest {

namespace {

void signal(int fd) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fd, &one, sizeof one);
}

} // namespace

RunningZel::RunningZel(zelsim::ZelSimOptions options)
    : simulator_(std::move(options), nullptr), stop_(::eventfd(0, EFD_CLOEXEC)),
      reset_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    started_ = simulator_.start(error_);
    if (started_)
        thread_ = std::thread([this] { simulator_.run(stop_.get(), reset_.get()); });
}

RunningZel::~RunningZel() {
    if (thread_.joinable()) {
        signal(stop_.get());
        thread_.join();
    }
}

void RunningZel::requestReset() {
    signal(reset_.get());
}

} // namespace simtest
