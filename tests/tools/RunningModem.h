// A modem simulator running in the test process on a thread of its own, stopped and joined
// when the object goes out of scope.
#pragma once

#include "tests/support/TempDir.h"

#include "ModemSimulator.h"
#include "UniqueFd.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace simtest {

// Options with time-outs short enough for tests; the call directory is `callDir`.
modemsim::ModemSimOptions fastModemOptions(const std::string& callDir, const std::string& name);

class RunningModem {
  public:
    explicit RunningModem(modemsim::ModemSimOptions options);
    ~RunningModem();

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return simulator_.terminalPath(); }
    std::vector<std::string> reports() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> reports_;
    modemsim::ModemSimulator simulator_;
    sim::UniqueFd stop_;
    std::string error_;
    bool started_ = false;
    std::thread thread_;
};

using test_support::TempDir;

} // namespace simtest
