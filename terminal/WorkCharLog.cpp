/*
 * Keeps a raw byte log in a file behind an in-memory queue: create() opens or truncates the file
 * and resets the failure state, append() queues bytes and writes once a block has filled, and
 * flush() and close() write whatever is queued. writeQueued() is the only path to the writer, and
 * the failing_ flag it keeps makes append() leave retries to flush() while writes fail.
 */
#include "terminal/WorkCharLog.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace terminal {

WorkCharLog::WorkCharLog(Writer writer) : writer_(std::move(writer)) {
    if (!writer_)
        writer_ = [](int fd, const void* bytes, std::size_t count) { return ::write(fd, bytes, count); };
    queue_.reserve(BlockSize);
}

int WorkCharLog::create(const QString& path) {
    close();
    path_ = path;
    failing_ = false;
    dropped_ = 0;
    fd_ = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return error_ = errno;
    return error_ = 0;
}

int WorkCharLog::append(const std::uint8_t* bytes, std::size_t count) {
    if (fd_ < 0)
        return 0;
    // Room never goes below zero; with 10 bytes of room, appending 25 keeps 10 and adds 15 to
    // dropped_.
    const std::size_t room = MaxQueued - std::min(queue_.size(), MaxQueued);
    const std::size_t kept = std::min(count, room);
    queue_.insert(queue_.end(), bytes, bytes + kept);
    dropped_ += count - kept;
    // While the file system refuses data, only the regular flush tries again.
    if (failing_ || queue_.size() < BlockSize)
        return 0;
    return writeQueued();
}

int WorkCharLog::flush() {
    if (fd_ < 0)
        return 0;
    return writeQueued();
}

int WorkCharLog::writeQueued() {
    std::size_t done = 0;
    int error = 0;
    while (done < queue_.size()) {
        const ssize_t n = writer_(fd_, queue_.data() + done, queue_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            error = n < 0 ? errno : ENOSPC; // a write of nothing means no room
            break;
        }
    }
    // Only the written prefix leaves the queue; the rest waits for the next try.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(done));
    if (error == 0) {
        failing_ = false;
        return 0;
    }
    error_ = error;
    // Later failures in the same episode still update error_ but return 0.
    if (failing_)
        return 0;
    failing_ = true;
    return error;
}

void WorkCharLog::close() {
    if (fd_ < 0)
        return;
    writeQueued();
    ::close(fd_);
    fd_ = -1;
    queue_.clear();
}

} // namespace terminal
