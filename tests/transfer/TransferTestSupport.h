// Shared helpers of the transfer tests: the recording console with the Host a core gets from it,
// a scratch start-up directory, and byte-string helpers.
#pragma once

#include "tests/support/RecordingConsole.h"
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

using Printed = test_support::RecordingConsole::Printed;

// The recording console, and how often a core said its shown values changed.
class Recorder : public test_support::RecordingConsole {
  public:
    Host host();
    void clear();

    int changes = 0;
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
