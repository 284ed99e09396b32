// A program started on the slave side of a pseudo-terminal pair, talked to through the master:
// the real XMODEM receiver for the loader's tests and benchmarks.
#pragma once

#include "tests/support/ChildProcess.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace transfer::test {

// The path of an installed program, or empty.
std::string findProgram(const std::vector<std::string>& names);

class PtyPeer {
  public:
    PtyPeer() = default;
    ~PtyPeer();
    PtyPeer(const PtyPeer&) = delete;
    PtyPeer& operator=(const PtyPeer&) = delete;

    // Starts `argv` in `workDir` with the raw slave as its stdin and stdout (stderr discarded).
    // In packet mode the master also learns when the program flushes its unread input.
    bool start(const std::vector<std::string>& argv, const std::filesystem::path& workDir, std::string& error,
               bool packetMode = false);
    // The master side.
    int fd() const { return master_; }
    bool write(const std::uint8_t* data, std::size_t size);
    // What arrives within `timeout` (empty when nothing does).
    std::vector<std::uint8_t> read(std::chrono::milliseconds timeout);
    // Discards whatever is queued now.
    void drain();
    // Waits for the program to end; kills it after `timeout`. Its exit status, or -1.
    int wait(std::chrono::milliseconds timeout);
    // Packet mode: how many times the program has flushed its unread input so far.
    std::size_t inputFlushes() const { return flushes_; }

  private:
    int master_ = -1;
    test_support::ChildProcess child_;
    bool packetMode_ = false;
    std::size_t flushes_ = 0;
};

// Opens a pseudo-terminal pair in raw mode; false when none is available.
bool openRawPty(int& master, int& slave);

} // namespace transfer::test
