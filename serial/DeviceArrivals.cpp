#include "serial/DeviceArrivals.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

namespace serial {

namespace {

namespace fs = std::filesystem;

// udev creates a node, then sets its group and mode (IN_ATTRIB); links are made elsewhere and
// moved in. A watched directory that goes or moves away is awaited again in its parent.
constexpr std::uint32_t Events = IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

class InotifyArrivals final : public DeviceArrivals {
  public:
    InotifyArrivals(int fd, const std::vector<std::string>& directories) : fd_(fd) {
        for (const std::string& directory : directories)
            wanted_.push_back(fs::absolute(fs::path(directory)).lexically_normal());
    }
    ~InotifyArrivals() override { ::close(fd_); }
    InotifyArrivals(const InotifyArrivals&) = delete;
    InotifyArrivals& operator=(const InotifyArrivals&) = delete;

    int descriptor() const override { return fd_; }
    void consume() override;

    // Watches every wanted directory, or the nearest existing one above it until it is made.
    // False when nothing at all could be watched; lastError() says why.
    bool watch();
    int lastError() const { return lastError_; }

  private:
    // Reads every queued event; true when the watched directories may have changed.
    bool drain();

    int fd_;
    std::vector<fs::path> wanted_;
    std::map<int, fs::path> watches_; // descriptor of each watch → its directory
    int lastError_ = 0;
};

bool InotifyArrivals::watch() {
    std::set<int> needed;
    for (const fs::path& directory : wanted_) {
        for (fs::path candidate = directory;; candidate = candidate.parent_path()) {
            const int wd = ::inotify_add_watch(fd_, candidate.c_str(), Events);
            if (wd >= 0) {
                watches_[wd] = candidate;
                needed.insert(wd);
                break;
            }
            lastError_ = errno;
            if (candidate.empty() || candidate == candidate.parent_path())
                break;
        }
    }
    // A parent watched while its child was missing is let go once the child is watched itself.
    for (auto it = watches_.begin(); it != watches_.end();) {
        if (needed.count(it->first) != 0) {
            ++it;
            continue;
        }
        ::inotify_rm_watch(fd_, it->first);
        it = watches_.erase(it);
    }
    return wanted_.empty() || !watches_.empty();
}

void InotifyArrivals::consume() {
    // Changing the watches queues events of its own (a removed watch reports itself): they are
    // taken too. The owner looks for the device after this, so nothing taken here is missed.
    for (int round = 0; round < 3 && drain(); ++round)
        watch();
}

bool InotifyArrivals::drain() {
    alignas(struct inotify_event) char buffer[4096];
    bool rewatch = false;
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return rewatch; // EAGAIN: everything is taken
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            if ((event->mask & IN_IGNORED) != 0)
                watches_.erase(event->wd);
            const bool directoryCame = (event->mask & IN_ISDIR) != 0 && (event->mask & (IN_CREATE | IN_MOVED_TO)) != 0;
            if (directoryCame || (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_Q_OVERFLOW)) != 0)
                rewatch = true;
            at += static_cast<ssize_t>(sizeof(struct inotify_event) + event->len);
        }
    }
}

class Unwatched final : public DeviceArrivals {
  public:
    int descriptor() const override { return -1; }
    void consume() override {}
};

} // namespace

std::unique_ptr<DeviceArrivals> watchDirectories(const std::vector<std::string>& directories, std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::string("не удалось следить за появлением устройств: ") + std::strerror(errno);
        return nullptr;
    }
    auto arrivals = std::make_unique<InotifyArrivals>(fd, directories);
    if (!arrivals->watch()) {
        error = std::string("не удалось следить за появлением устройств: ") + std::strerror(arrivals->lastError());
        return nullptr;
    }
    error.clear();
    return arrivals;
}

std::unique_ptr<DeviceArrivals> unwatchedArrivals() {
    return std::make_unique<Unwatched>();
}

} // namespace serial
