/*
 * Writes the buffered bytes from offset_ onward until the descriptor would block or fails, moving
 * offset_ forward instead of erasing the sent bytes after every write.
 */
#include "OutputBuffer.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace sim {

bool OutputBuffer::flush(int fd, int& err) {
    err = 0;
    while (pending() > 0) {
        const char* p = data_.data() + offset_;
        // MSG_NOSIGNAL makes a closed peer give EPIPE instead of raising SIGPIPE; other
        // descriptors use plain write.
        ssize_t n = kind_ == Kind::Socket ? ::send(fd, p, pending(), MSG_NOSIGNAL) : ::write(fd, p, pending());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                break;
            err = errno;
            return false;
        }
        offset_ += static_cast<std::size_t>(n);
    }
    // A fully sent buffer is emptied. Otherwise the sent prefix is erased only once it passes 64
    // KiB, so a partial write does not move the rest every time.
    if (offset_ == data_.size())
        clear();
    else if (offset_ > 65536) {
        data_.erase(0, offset_);
        offset_ = 0;
    }
    return true;
}

} // namespace sim
