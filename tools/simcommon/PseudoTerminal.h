// A pseudo-terminal pair for a simulated device. The simulator reads and writes the master;
// the terminal program opens the slave by its path (/dev/pts/N). The simulator keeps a slave
// descriptor of its own open in raw mode, so the master never sees a hang-up while no program
// has the slave open, and nothing written before the program arrives is echoed back.
// A pseudo-terminal has no modem lines (CTS, DSR, RING, DCD): TIOCMGET fails on the slave.
#pragma once

#include "UniqueFd.h"

#include <string>

namespace sim {

class PseudoTerminal {
  public:
    // Opens a new pair with a non-blocking master. On failure returns false and sets `error`.
    bool open(std::string& error);

    int master() const { return master_.get(); }
    const std::string& slavePath() const { return slavePath_; }

  private:
    UniqueFd master_;
    UniqueFd slaveKeeper_;
    std::string slavePath_;
};

} // namespace sim
