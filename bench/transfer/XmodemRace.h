// The firmware loader and lrzsz's sx, each sending the same file to lrzsz's rx over a pair of
// pseudo-terminals joined by a relay in this process.
#pragma once

#include <cstddef>
#include <string>

namespace transfer::bench {

struct XmodemRun {
    bool ok = false;             // completed and rx received the file
    double seconds = 0;          // first block byte to the EOT, as the relay saw them
    std::size_t blocks = 0;      // blocks the relay carried (repeats included)
    std::size_t heldTooLong = 0; // times rx's flush was not seen within 200 ms
    std::string error;
};

struct XmodemRace {
    std::string skipped; // why nothing ran (rx or sx missing)
    XmodemRun loader;
    XmodemRun sx;
};

XmodemRace runXmodemRace(std::size_t size);

} // namespace transfer::bench
