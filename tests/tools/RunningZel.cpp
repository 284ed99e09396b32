#include "RunningZel.h"

#include <sys/eventfd.h>
#include <unistd.h>

namespace simtest {

RunningZel::RunningZel(zelsim::ZelSimOptions options)
    : simulator_(std::move(options), nullptr), stop_(::eventfd(0, EFD_CLOEXEC)) {
    started_ = simulator_.start(error_);
    if (started_)
        thread_ = std::thread([this] { simulator_.run(stop_.get()); });
}

RunningZel::~RunningZel() {
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_.get(), &one, sizeof one);
        thread_.join();
    }
}

} // namespace simtest
