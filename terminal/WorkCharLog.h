// The WorkChar log: every byte the terminal screen shows during one run, raw. Bytes are kept in
// memory and written out when a block is full and at every flush(); the owner flushes at least
// once a second, so a crash loses at most that much.
//
// A write the file system refuses (a full disk, a size limit) keeps the unwritten bytes queued
// and starts a failure episode: while it lasts, only flush() tries again, and the episode ends
// when everything queued has been written. Bytes beyond MaxQueued during an episode are dropped.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <sys/types.h>
#include <vector>

namespace terminal {

class WorkCharLog {
  public:
    // write(2) by default; tests pass a writer that fails on demand.
    using Writer = std::function<ssize_t(int fd, const void* bytes, std::size_t count)>;

    static constexpr std::size_t BlockSize = 64 * 1024;
    static constexpr std::size_t MaxQueued = 16 * 1024 * 1024;

    explicit WorkCharLog(Writer writer = {});
    ~WorkCharLog() { close(); }
    WorkCharLog(const WorkCharLog&) = delete;
    WorkCharLog& operator=(const WorkCharLog&) = delete;

    // Creates or truncates the file; on failure returns the errno.
    int create(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // Both return the errno of a failed write that started a new failure episode, else 0: the
    // caller reports each episode once.
    int append(const std::uint8_t* bytes, std::size_t count);
    int flush();

    bool failing() const { return failing_; }
    int lastError() const { return error_; }
    std::size_t queued() const { return queue_.size(); }
    std::uint64_t dropped() const { return dropped_; }
    void close(); // writes what it can, then closes

  private:
    int writeQueued();

    Writer writer_;
    int fd_ = -1;
    QString path_;
    std::vector<std::uint8_t> queue_;
    bool failing_ = false;
    int error_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace terminal
