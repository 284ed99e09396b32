// A modem simulator running in the test process on a thread of its own, stopped and joined
// when the object goes out of scope. That thread runs only the simulator's loop; the test's
// thread may call every method here: restart the modem (as SIGUSR1 does), type console
// commands to it, read its reports and its current terminal.
#pragma once

#include "tests/support/TempDir.h"

#include "ModemSimulator.h"
#include "UniqueFd.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

// Options with time-outs short enough for tests, a fixed signal, no cell changes and a network
// that answers a hundred times faster; the call directory is `callDir`.
modemsim::ModemSimOptions fastModemOptions(const std::string& callDir, const std::string& name);

class RunningModem {
  public:
    explicit RunningModem(modemsim::ModemSimOptions options);
    ~RunningModem();

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    std::string path() const { return simulator_.terminalPath(); }
    std::vector<std::string> reports() const;
    // True once a report containing `text` has come (waits at most `limit`).
    bool waitForReport(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(3)) const;

    void requestReset();
    void console(const std::string& line); // a line of the console, without its end

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
    modemsim::ModemSimulator simulator_;
    sim::UniqueFd stop_;
    sim::UniqueFd reset_;
    sim::UniqueFd consoleRead_;
    sim::UniqueFd consoleWrite_;
    std::string error_;
    bool started_ = false;
    std::thread thread_;
};

using test_support::TempDir;

} // namespace simtest
