// A device simulator running in the test process on a thread of its own, stopped and joined
// when the object goes out of scope. That thread runs only the simulator's loop; the test's
// thread may call every method here, and restart the device as SIGUSR1 does.
#pragma once

#include "UniqueFd.h"
#include "ZelSimulator.h"

#include <string>
#include <thread>

namespace simtest {

class RunningZel {
  public:
    explicit RunningZel(zelsim::ZelSimOptions options);
    ~RunningZel();

    bool started() const { return started_; }
    const std::string& error() const { return error_; }
    std::string path() const { return simulator_.terminalPath(); }
    void requestReset();

  private:
    zelsim::ZelSimulator simulator_;
    sim::UniqueFd stop_;
    sim::UniqueFd reset_;
    std::string error_;
    bool started_ = false;
    std::thread thread_;
};

} // namespace simtest
