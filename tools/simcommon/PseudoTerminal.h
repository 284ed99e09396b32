// A pseudo-terminal pair for a simulated device. The simulator reads and writes the master;
// the terminal program opens the slave by its path (/dev/pts/N). The simulator keeps a slave
// descriptor of its own open in raw mode, so the master never sees a hang-up while no program
// has the slave open, and nothing written before the program arrives is echoed back.
// Closing the pair hangs up every program that has the slave open: its reads end and its
// poll() reports POLLHUP, as when a USB device is unplugged.
// A pseudo-terminal has no modem lines (CTS, DSR, RING, DCD): TIOCMGET fails on the slave.
#pragma once

#include "UniqueFd.h"

#include <cstddef>
#include <string>

namespace sim {

class PseudoTerminal {
  public:
    // Opens a new pair with a non-blocking master; its slave path differs from `avoid` (a
    // device coming back appears under a new name). On failure returns false and sets `error`.
    bool open(std::string& error, const std::string& avoid = {});
    // Closes both ends: the slave's users are hung up and the /dev/pts entry goes.
    void close();
    bool isOpen() const { return master_.valid(); }

    int master() const { return master_.get(); }
    const std::string& slavePath() const { return slavePath_; }
    // Bytes written to the master that no program has read from the slave yet.
    std::size_t unread() const;

  private:
    bool openPair(std::string& error);

    UniqueFd master_;
    UniqueFd slaveKeeper_;
    std::string slavePath_;
};

} // namespace sim
