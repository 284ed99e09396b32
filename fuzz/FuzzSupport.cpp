/*
 * Backs the fuzz targets' shared helpers: a failed check prints its condition and place, then
 * aborts. Input hands out the fuzzer's bytes without reading past their end. The scratch directory
 * is made once, on first use, and removed when statics are destroyed; clearScratch empties it for
 * each input.
 */
#include "fuzz/FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

namespace fuzz {

void checkFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", condition, file, line);
    std::fflush(stderr);
    std::abort();
}

std::string_view Input::take(std::size_t count) {
    // Clamped to what remains, so asking for 10 with 4 left gives 4, and asking at the end gives
    // an empty view.
    const std::size_t n = count < remaining() ? count : remaining();
    const std::string_view piece(reinterpret_cast<const char*>(data_) + pos_, n);
    pos_ += n;
    return piece;
}

std::string_view Input::until(char separator) {
    const std::string_view all(reinterpret_cast<const char*>(data_) + pos_, remaining());
    const std::size_t at = all.find(separator);
    if (at == std::string_view::npos)
        return rest();
    // Moves past the separator too: on "ab,c" with ',' it returns "ab" and leaves "c".
    pos_ += at + 1;
    return all.substr(0, at);
}

namespace {

class Scratch {
  public:
    Scratch() {
        // Memory-backed when available: the file targets write a few files per input.
        std::error_code ec;
        std::filesystem::path base = "/dev/shm";
        // Falls back to the temporary directory when /dev/shm is missing or not writable.
        if (!std::filesystem::is_directory(base, ec) || access(base.c_str(), W_OK) != 0)
            base = std::filesystem::temp_directory_path();
        std::string pattern = (base / "vz-fuzz-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so it needs the string's own writable buffer.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

} // namespace

const std::filesystem::path& scratchDirectory() {
    // A function-local static, so it is built on the first call and its destructor removes the
    // tree at exit.
    static const Scratch scratch;
    return scratch.path();
}

void clearScratch() {
    std::error_code ec;
    // With an error code, a directory that cannot be opened gives an empty range instead of a
    // throw.
    for (const auto& entry : std::filesystem::directory_iterator(scratchDirectory(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // Creates missing parent directories first, so nested paths like the mode list's can be
    // written.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace fuzz
