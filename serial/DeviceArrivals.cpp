#include "serial/DeviceArrivals.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace serial {

namespace {

class DirectoryArrivals final : public DeviceArrivals {
  public:
    explicit DirectoryArrivals(int fd) : fd_(fd) {}
    ~DirectoryArrivals() override { ::close(fd_); }
    int descriptor() const override { return fd_; }
    void consume() override {
        alignas(inotify_event) char events[4096];
        while (::read(fd_, events, sizeof events) > 0) {
        }
    }

  private:
    int fd_;
};

} // namespace

std::unique_ptr<DeviceArrivals> watchDirectories(const std::vector<std::string>& directories, std::string& error) {
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    for (const std::string& directory : directories)
        ::inotify_add_watch(fd, directory.c_str(), IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
    return std::make_unique<DirectoryArrivals>(fd);
}

} // namespace serial
