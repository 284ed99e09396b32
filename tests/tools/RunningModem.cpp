#include "RunningModem.h"

#include <filesystem>
#include <sys/eventfd.h>
#include <unistd.h>

namespace simtest {

modemsim::ModemSimOptions fastModemOptions(const std::string& callDir, const std::string& name) {
    modemsim::ModemSimOptions options;
    options.callDirectory = callDir;
    options.callName = name;
    auto& timings = options.modem.timings;
    timings.ringInterval = std::chrono::milliseconds(100);
    timings.restartDelay = std::chrono::milliseconds(20);
    timings.nakInterval = std::chrono::milliseconds(500);
    timings.blockTimeout = std::chrono::milliseconds(2000);
    options.modem.profile.guardTime = std::chrono::milliseconds(50);
    return options;
}

RunningModem::RunningModem(modemsim::ModemSimOptions options)
    : simulator_(std::move(options),
                 [this](std::string_view line) {
                     std::lock_guard lock(mutex_);
                     reports_.emplace_back(line);
                 }),
      stop_(::eventfd(0, EFD_CLOEXEC)) {
    started_ = simulator_.start(error_);
    if (started_)
        thread_ = std::thread([this] { simulator_.run(stop_.get()); });
}

RunningModem::~RunningModem() {
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_.get(), &one, sizeof one);
        thread_.join();
    }
}

std::vector<std::string> RunningModem::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

} // namespace simtest
