/*
 * Wraps POSIX descriptors for byte-level file I/O and turns errno into the user's error texts.
 * InputFile reads until a request is filled or the file ends. OutputFile creates its target either
 * directly or under a hidden name beside it. It keeps the name meant for the user (path_) apart
 * from where the bytes are (location_), and keeps size_ as the count of bytes fully written.
 * renameWithoutReplacing then moves such a file to its name without overwriting anything, trying
 * up to three system mechanisms in turn.
 */
#include "transfer/ByteFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {
namespace {

// O_NOFOLLOW makes the open fail when the last component is a symbolic link. Each caller adds
// O_TRUNC or O_EXCL.
constexpr int NewFile = O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
constexpr int HiddenNameTries = 1000;

// ".<name>.receiving", ".<name>.1.receiving", ... (".receiving", ".1.receiving", ... without a
// name): hidden, and plainly not a finished file.
std::string hiddenName(const std::string& name, int number) {
    std::string hidden = "." + name;
    if (number > 0)
        hidden += (name.empty() ? "" : ".") + std::to_string(number);
    // The dot before "receiving" is left out only when nothing but the leading dot is there.
    // "a.bin" with 2 gives ".a.bin.2.receiving", an empty name with 0 gives ".receiving", and an
    // empty name with 3 gives ".3.receiving".
    return hidden + (hidden.size() > 1 ? ".receiving" : "receiving");
}

} // namespace

std::string fileErrorText(const std::filesystem::path& path, int error) {
    return "Не удалось открыть файл \"" + path.string() + "\": " + std::strerror(error);
}

std::string fileWriteErrorText(const std::filesystem::path& path, int error) {
    return "Ошибка записи в файл \"" + path.string() + "\": " + std::strerror(error);
}

bool InputFile::open(const std::filesystem::path& path, std::string& error) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        error = fileErrorText(path, errno);
        return false;
    }
    return true;
}

std::size_t InputFile::read(std::uint8_t* data, std::size_t size) {
    std::size_t done = 0;
    while (fd_ >= 0 && done < size) {
        const ssize_t got = ::read(fd_, data + done, size - done);
        // A read cut short by a signal is simply retried.
        if (got < 0 && errno == EINTR)
            continue;
        // End of file (0) or any other error stops the loop, and the bytes read so far are
        // returned.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void InputFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool OutputFile::open(const std::filesystem::path& path, int flags) {
    close();
    // location_ is cleared first, so after a failed open discard() has nothing to unlink.
    location_.clear();
    fd_ = ::open(path.c_str(), flags, 0644);
    if (fd_ < 0)
        return false;
    location_ = path;
    // size_ counts from this open, so it is the file's end for append()'s cut-back.
    size_ = 0;
    return true;
}

bool OutputFile::create(const std::filesystem::path& path, std::string& error) {
    if (!open(path, NewFile | O_TRUNC)) {
        error = fileErrorText(path, errno);
        return false;
    }
    // For a direct create, path_ and location_ are equal, so discard() never deletes the file.
    path_ = path;
    return true;
}

bool OutputFile::createBeside(const std::filesystem::path& target, std::string& error) {
    close();
    location_.clear();
    // What create(target) would refuse, found without truncating or creating anything; opening
    // a FIFO must not wait for a reader.
    const int probe = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
    } else if (errno != ENOENT) {
        error = fileErrorText(target, errno);
        return false;
    }
    std::string stem = target.filename().string();
    int reason = EEXIST;
    for (int number = 0; number < HiddenNameTries; ++number) {
        // O_EXCL makes a taken hidden name fail with EEXIST, which moves on to the next number.
        if (open(target.parent_path() / hiddenName(stem, number), NewFile | O_EXCL)) {
            path_ = target;
            return true;
        }
        reason = errno;
        if (reason == ENAMETOOLONG && !stem.empty()) {
            stem.clear(); // a name near the length limit: a short hidden one does as well
            // Set to -1 so that ++ restarts at 0 with the empty stem. This happens once only,
            // because the stem is empty afterwards.
            number = -1;
        } else if (reason != EEXIST) {
            // Other errors, such as EACCES on the folder, stop at once, since another number would
            // fail the same way.
            break;
        }
    }
    // The reported reason is the last errno: EEXIST when every name tried was taken.
    error = fileErrorText(target, reason);
    return false;
}

bool OutputFile::append(const void* data, std::size_t size, std::string& error) {
    if (fd_ < 0) {
        // Appending with no open file is reported as EBADF against path_.
        error = fileWriteErrorText(path_, EBADF);
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t put = ::write(fd_, bytes + done, size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            // A write that returns 0 without an errno is reported as EIO.
            const int reason = put < 0 ? errno : EIO;
            // Cut back what part of the bytes did reach the file.
            if (done > 0 && (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
                             ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0)) {
                // If the cut-back itself fails, its errno is reported in place of the write's
                // reason.
                error = fileWriteErrorText(path_, errno);
                return false;
            }
            error = fileWriteErrorText(path_, reason);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    // size_ grows only once every byte is written, so it always marks the end a failed append cuts
    // back to.
    size_ += size;
    return true;
}

void OutputFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void OutputFile::discard() {
    close();
    // The target itself is never unlinked, only a separate hidden name.
    if (!location_.empty() && location_ != path_)
        ::unlink(location_.c_str());
    location_.clear();
}

int renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to, NoReplace first) {
    if (first == NoReplace::Rename) {
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        // EINVAL, ENOSYS and EOPNOTSUPP mean this system or file system lacks RENAME_NOREPLACE.
        // Any other error, including EEXIST, is final.
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
    }
    if (first != NoReplace::Reserve) {
        // link() refuses an existing `to` with EEXIST in one step, so nothing is replaced.
        if (::link(from.c_str(), to.c_str()) == 0) {
            // Should the old name stay, the bytes are still under the new one.
            ::unlink(from.c_str());
            return 0;
        }
        // Other link errors, for example where hard links are not supported, fall through to the
        // reservation.
        if (errno == EEXIST)
            return errno;
    }
    // No hard links here either: hold the name with an empty file of our own and rename over it.
    const int held = ::open(to.c_str(), NewFile | O_EXCL, 0600);
    // O_EXCL makes this fail with EEXIST when `to` is already taken.
    if (held < 0)
        return errno;
    ::close(held);
    // rename() replaces only the empty placeholder created just above.
    if (::rename(from.c_str(), to.c_str()) == 0)
        return 0;
    const int reason = errno;
    ::unlink(to.c_str());
    return reason;
}

std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = fileErrorText(path, errno);
        return std::nullopt;
    }
    // A folder is rejected with EISDIR, so the message reads like the failure to open it.
    if (S_ISDIR(info.st_mode)) {
        error = fileErrorText(path, EISDIR);
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(info.st_size);
}

} // namespace transfer
