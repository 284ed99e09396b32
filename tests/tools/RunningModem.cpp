/*
 * Runs a modem simulator on a thread of the test process. The test steers it through an eventfd
 * that stops the loop, a non-blocking eventfd that restarts the modem, and a pipe whose read end
 * is the console. Reports arrive on the loop's thread and are gathered under a mutex.
 */
#include "RunningModem.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/eventfd.h>
#include <unistd.h>

namespace simtest {

namespace {

// Adds one to the eventfd counter, which wakes the loop waiting on it. A failed write is ignored.
void signal(int fd) {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(fd, &one, sizeof one);
}

} // namespace

modemsim::ModemSimOptions fastModemOptions(const std::string& callDir, const std::string& name) {
    modemsim::ModemSimOptions options;
    options.callDirectory = callDir;
    options.callName = name;
    // The seed counts as given, so each run repeats the same walks.
    options.seedGiven = true;
    auto& timings = options.modem.timings;
    timings.ringInterval = std::chrono::milliseconds(100);
    timings.restartDelay = std::chrono::milliseconds(20);
    timings.nakInterval = std::chrono::milliseconds(500);
    timings.blockTimeout = std::chrono::milliseconds(2000);
    timings.cellChange = std::chrono::milliseconds(0);
    timings.slowPercent = 1;
    options.modem.fixedCsq = 20;
    options.modem.profile.guardTime = std::chrono::milliseconds(50);
    options.reset.away = std::chrono::milliseconds(50);
    return options;
}

// The callback runs on the simulator's thread, hence the lock. mutex_ and reports_ are declared
// before simulator_, so they already exist when it is called.
RunningModem::RunningModem(modemsim::ModemSimOptions options)
    : simulator_(std::move(options),
                 [this](std::string_view line) {
                     std::lock_guard lock(mutex_);
                     reports_.emplace_back(line);
                 }),
      stop_(::eventfd(0, EFD_CLOEXEC)), reset_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    int pipe[2] = {-1, -1};
    if (::pipe2(pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        consoleRead_.reset(pipe[0]);
        consoleWrite_.reset(pipe[1]);
    }
    // Only a simulator that started gets a thread. Otherwise error_ says why, and the destructor
    // has nothing to join.
    started_ = simulator_.start(error_);
    if (started_)
        thread_ = std::thread([this] { simulator_.run(stop_.get(), reset_.get(), consoleRead_.get()); });
}

RunningModem::~RunningModem() {
    if (thread_.joinable()) {
        signal(stop_.get());
        thread_.join();
    }
}

std::vector<std::string> RunningModem::reports() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

// Polls a copy of the reports every 2ms. The do-while looks at least once, so even a zero limit
// sees reports that are already in.
bool RunningModem::waitForReport(const std::string& text, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    do {
        for (const auto& line : reports())
            if (line.find(text) != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

void RunningModem::requestReset() {
    signal(reset_.get());
}

void RunningModem::console(const std::string& line) {
    const std::string text = line + "\n";
    [[maybe_unused]] auto n = ::write(consoleWrite_.get(), text.data(), text.size());
}

} // namespace simtest
