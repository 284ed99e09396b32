// Shared helpers of the transfer tests: a Host that records what a core writes, prints and
// reports, a scratch start-up directory, and byte-string helpers.
#pragma once

#include "transfer/Host.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace transfer::test {

using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::string_view text);
std::string text(const Bytes& data);
// `count` zero bytes.
std::string zeros(std::size_t count);
// Deterministic pseudo-random bytes.
Bytes randomBytes(std::size_t size, std::uint32_t seed);

struct Printed {
    std::string bytes;
    Rgb colour;
};

class Recorder {
  public:
    Host host();

    std::vector<Bytes> writes;
    std::vector<Printed> prints;
    std::vector<std::string> messages;
    int changes = 0;
    bool failWrites = false;
    // Runs after each successful write is recorded (to pass it on to a peer).
    std::function<void(const Bytes&)> onWrite;

    // Everything written, in order, as one string.
    std::string wire() const;
    // Everything printed, colours ignored.
    std::string screen() const;
    void clear();
};

// A fresh start-up directory with Logs/ and ReseiveFile/ in it, removed at the end.
class ScratchDir {
  public:
    explicit ScratchDir(bool withDirectories = true);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path write(const std::string& name, const Bytes& content) const;
    Bytes read(const std::filesystem::path& relative) const;

  private:
    std::filesystem::path path_;
};

} // namespace transfer::test
