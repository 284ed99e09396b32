// A fresh directory per test under the system's temporary directory, removed with its files
// afterwards: a start directory, a folder for a simulator's sockets, a scratch place for files.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

class TempDir {
  public:
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so on success `pattern`
    // holds the name of the folder it made; on failure `path_` stays empty.
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vz-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    // The error_code overload keeps a failed removal from throwing out of a destructor. An empty
    // path is skipped, so nothing is removed when mkdtemp failed.
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    // Copies would each remove the same folder when destroyed.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string pathText() const { return path_.string(); }

    // Writes `bytes` to `relative`, creating the directories on the way.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const {
        // An existing file is truncated and replaced. The returned value is the file's full path
        // inside the folder.
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return file;
    }
    // The vector's bytes are viewed as characters in place and not copied.
    std::filesystem::path write(const std::filesystem::path& relative, const std::vector<std::uint8_t>& bytes) const {
        return write(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    void makeDir(const std::filesystem::path& relative) const { std::filesystem::create_directories(path_ / relative); }

    std::string read(const std::filesystem::path& relative) const { return readFile(path_ / relative); }
    // Goes through read, so a missing file gives an empty vector.
    std::vector<std::uint8_t> readBytes(const std::filesystem::path& relative) const {
        const std::string text = read(relative);
        return {text.begin(), text.end()};
    }
    bool exists(const std::filesystem::path& relative) const { return std::filesystem::exists(path_ / relative); }

    // A file that cannot be opened yields an empty string, because the stream's buffer then gives
    // no characters.
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path path_;
};

} // namespace test_support
