// Files read and written as plain bytes, with the system's error text on failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace transfer {

// The text shown when a file cannot be opened or created: the path and the system's reason.
std::string fileErrorText(const std::filesystem::path& path, int error);
// The text shown when writing to a file fails: the path and the system's reason.
std::string fileWriteErrorText(const std::filesystem::path& path, int error);

// A file opened for reading from its first byte onwards.
class InputFile {
  public:
    InputFile() = default;
    ~InputFile() { close(); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Opens `path`; on failure returns false and sets `error` to the text to show.
    bool open(const std::filesystem::path& path, std::string& error);
    // Reads up to `size` bytes; fewer at the end of the file or on a read error.
    std::size_t read(std::uint8_t* data, std::size_t size);
    void close();
    bool isOpen() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

// A file created empty (an existing one is truncated) and written in order. Writes go to the
// system at once, so what was written survives an interrupted transfer.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile() { close(); }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Does not follow a symbolic link in the last component.
    bool create(const std::filesystem::path& path, std::string& error);
    // Writes all the bytes or none: a failed write is cut back to the file's previous end, so
    // writing the same bytes again puts them at the right place.
    bool append(const void* data, std::size_t size, std::string& error);
    bool append(std::string_view bytes, std::string& error) { return append(bytes.data(), bytes.size(), error); }
    void close();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Bytes written since create().
    std::uint64_t size() const { return size_; }

  private:
    int fd_ = -1;
    std::filesystem::path path_;
    std::uint64_t size_ = 0;
};

// The size of a file in bytes; on failure nullopt and `error` set.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path, std::string& error);

} // namespace transfer
