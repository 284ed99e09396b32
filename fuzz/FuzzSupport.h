// Shared by the fuzz targets: a check that stops the run with its reason, a reader that takes
// the fuzzer's bytes apart into choices and pieces, and a scratch directory for the targets
// whose cores read and write files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// An invariant of the core under test. Unlike assert() it stays on in every build type, so
// the replay in the test command fails the same way the fuzzer does.
#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::checkFailed(#condition, __FILE__, __LINE__);                                                       \
    } while (0)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

[[noreturn]] void checkFailed(const char* condition, const char* file, int line);

// Reads the input front to back; past its end every read gives zero or nothing.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return pos_ >= size_; }
    std::size_t remaining() const { return size_ - pos_; }
    std::uint8_t byte() { return empty() ? 0 : data_[pos_++]; }
    // Two bytes, big-endian.
    std::uint16_t word() { return static_cast<std::uint16_t>(byte() << 8 | byte()); }
    // Up to `count` bytes.
    std::string_view take(std::size_t count);
    std::string_view rest() { return take(remaining()); }
    // The bytes up to the next `separator` (which is skipped), or the rest.
    std::string_view until(char separator);

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// A directory of this process's own, created on first use and removed at exit.
const std::filesystem::path& scratchDirectory();
// Empties the scratch directory (a fresh start-up directory for each input).
void clearScratch();
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

} // namespace fuzz
