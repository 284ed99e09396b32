/*
 * Reads and writes whole files as raw bytes through stdio and resolves relative names against a
 * base directory. It also turns errno values into the Russian text shown to the user. Both file
 * calls return false with the system's reason in `reason`; on a failed read `bytes` is left
 * untouched.
 */
#include "scripts/ByteFiles.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

namespace scripts {
namespace {

// Closes the file when the FilePtr leaves scope, so every early return in readFileBytes releases
// it.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// errno may be 0 after a short read or write that the library did not explain.
int lastError(int fallback) {
    return errno != 0 ? errno : fallback;
}

} // namespace

std::filesystem::path resolveIn(const std::filesystem::path& base, const std::filesystem::path& name) {
    // An empty name stays empty rather than becoming the base directory, and an absolute name
    // ignores the base.
    if (name.empty() || name.is_absolute())
        return name;
    return base / name;
}

std::string systemReason(int error) {
    return std::generic_category().message(error);
}

std::string fileErrorText(FileAction action, const std::filesystem::path& file, std::string_view reason) {
    std::string text;
    // An empty path gets its own message instead of empty quotes; the reason follows on a second
    // line in parentheses.
    if (file.empty())
        text = "Не задано имя файла";
    else
        text = (action == FileAction::Read ? "Не удалось прочитать файл \"" : "Не удалось записать файл \"") +
               file.string() + "\"";
    text += "\n(";
    text += reason;
    text += ")";
    return text;
}

bool readFileBytes(const std::filesystem::path& file, std::string& bytes, std::string& reason) {
    // errno is cleared first, so lastError can tell a reason from this call from a stale one.
    errno = 0;
    FilePtr f(std::fopen(file.c_str(), "rb"));
    if (!f) {
        reason = systemReason(lastError(ENOENT));
        return false;
    }
    std::string data;
    char chunk[8192];
    std::size_t got = 0;
    // fread returns 0 both at end of file and on error; ferror below tells the two apart.
    while ((got = std::fread(chunk, 1, sizeof chunk, f.get())) > 0)
        data.append(chunk, got);
    if (std::ferror(f.get())) {
        reason = systemReason(lastError(EIO));
        return false;
    }
    // bytes is assigned only after a complete read, so a failure leaves the caller's buffer as it
    // was.
    bytes = std::move(data);
    return true;
}

bool writeFileBytes(const std::filesystem::path& file, std::string_view bytes, std::string& reason) {
    errno = 0;
    FilePtr f(std::fopen(file.c_str(), "wb"));
    if (!f) {
        reason = systemReason(lastError(ENOENT));
        return false;
    }
    // Empty input skips fwrite and leaves an empty file, created or truncated by the open.
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // The file is released and closed by hand so fclose's result is checked: buffered data may
    // fail to reach the file only at close.
    std::FILE* raw = f.release();
    if (std::fclose(raw) != 0 || !written) {
        reason = systemReason(lastError(EIO));
        return false;
    }
    return true;
}

} // namespace scripts
