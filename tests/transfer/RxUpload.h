// Drives the firmware loader against rx from lrzsz on a pseudo-terminal pair, as the window
// would: every reply goes to processInput, every block the loader writes goes to the pty.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace transfer::test {

struct RxUploadResult {
    bool completed = false;
    std::string error;
    std::size_t writes = 0;                      // blocks, repeats and the EOT
    std::chrono::duration<double> uploadTime{0}; // from block 1 to the last ACK
    int exitStatus = -1;                         // rx's
};

// Uploads `source` to `rx` started in `workDir`, writing `received`; gives up after `limit`.
RxUploadResult uploadToRx(const std::string& rx, const std::filesystem::path& workDir,
                          const std::filesystem::path& source, const std::string& received, std::chrono::seconds limit);

} // namespace transfer::test
