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
    // Creates a new file under a hidden name of its own in `target`'s folder and leaves whatever
    // is called `target` untouched, for the caller to rename into place once the file is whole.
    // Fails as create(target) would where `target` is not a file the user may write (a folder, a
    // symbolic link, a write-protected file); path() and the error texts name `target`.
    bool createBeside(const std::filesystem::path& target, std::string& error);
    // Writes all the bytes or none: a failed write is cut back to the file's previous end, so
    // writing the same bytes again puts them at the right place.
    bool append(const void* data, std::size_t size, std::string& error);
    bool append(std::string_view bytes, std::string& error) { return append(bytes.data(), bytes.size(), error); }
    void close();
    // Closes and deletes a file made by createBeside().
    void discard();
    bool isOpen() const { return fd_ >= 0; }
    const std::filesystem::path& path() const { return path_; }
    // Where the bytes are: path(), or the hidden name createBeside() chose.
    const std::filesystem::path& location() const { return location_; }
    // Bytes written since create() or createBeside().
    std::uint64_t size() const { return size_; }

  private:
    bool open(const std::filesystem::path& path, int flags);

    int fd_ = -1;
    std::filesystem::path path_;
    std::filesystem::path location_;
    std::uint64_t size_ = 0;
};

// How renameWithoutReplacing() moves a file: the system's rename that refuses an existing
// name, else a hard link and unlinking the old name, else reserving the new name with an
// exclusive create and renaming over that reservation. A later way is the fallback of an
// earlier one on file systems that lack it.
enum class NoReplace { Rename, Link, Reserve };

// Renames `from` to `to` unless something is called `to` already, so a name found free cannot
// be taken between the look and the rename. 0, or the errno (EEXIST when `to` is taken).
int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to,
                           NoReplace first = NoReplace::Rename);

// The size of a file in bytes; on failure nullopt and `error` set.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path, std::string& error);

} // namespace transfer
