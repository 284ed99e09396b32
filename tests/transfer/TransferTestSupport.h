// Shared helpers of the transfer tests: the recording console with the Host a core gets from it,
// a scratch start-up directory, and byte-string helpers.
#pragma once

#include "tests/support/RecordingConsole.h"
#include "tests/support/TempDir.h"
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

// A fresh start-up directory with Logs/ and ReseiveFile/ in it, removed at the end; what a test
// reads back from it are bytes.
class ScratchDir : public test_support::TempDir {
  public:
    explicit ScratchDir(bool withDirectories = true) {
        if (withDirectories) {
            makeDir("Logs");
            makeDir("ReseiveFile");
        }
    }
    Bytes read(const std::filesystem::path& relative) const { return readBytes(relative); }
    // Where a reception of `name` writes until the file is whole.
    static std::filesystem::path receiving(const std::string& name) {
        return std::filesystem::path("ReseiveFile") / ("." + name + ".receiving");
    }
};

} // namespace transfer::test
