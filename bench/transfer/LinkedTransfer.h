// A file sent between two FileTransfer cores over a simulated link.
#pragma once

#include <cstddef>

namespace transfer::bench {

struct LinkedTransferResult {
    bool identical = false;      // the received file equals the source
    double simulatedSeconds = 0; // from "Передать файл" to the last acknowledgement
    double wallSeconds = 0;
};

// bytesPerSecond 0 carries at once (the cores' own speed); otherwise the link is paced and
// deliveries come in chunks of `chunk` bytes.
LinkedTransferResult runLinkedTransfer(std::size_t size, double bytesPerSecond, std::size_t chunk);

} // namespace transfer::bench
