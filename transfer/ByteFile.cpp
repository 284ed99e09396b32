#include "transfer/ByteFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace transfer {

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
        if (got < 0 && errno == EINTR)
            continue;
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

bool OutputFile::create(const std::filesystem::path& path, std::string& error) {
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        error = fileErrorText(path, errno);
        return false;
    }
    path_ = path;
    size_ = 0;
    return true;
}

bool OutputFile::append(const void* data, std::size_t size, std::string& error) {
    if (fd_ < 0) {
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
            const int reason = put < 0 ? errno : EIO;
            // Cut back what part of the bytes did reach the file.
            if (done > 0 && (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
                             ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0)) {
                error = fileWriteErrorText(path_, errno);
                return false;
            }
            error = fileWriteErrorText(path_, reason);
            return false;
        }
        done += static_cast<std::size_t>(put);
    }
    size_ += size;
    return true;
}

void OutputFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path, std::string& error) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        error = fileErrorText(path, errno);
        return std::nullopt;
    }
    if (S_ISDIR(info.st_mode)) {
        error = fileErrorText(path, EISDIR);
        return std::nullopt;
    }
    return static_cast<std::uintmax_t>(info.st_size);
}

} // namespace transfer
