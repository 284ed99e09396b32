#include "serial/VirtualCable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace serial {

namespace {
// What fails on a port whose device has gone.
constexpr Operation VanishedOperations[] = {Operation::Wait, Operation::QueuedInput, Operation::Read, Operation::Write};
} // namespace

class VirtualPortProvider::Arrivals final : public DeviceArrivals {
  public:
    explicit Arrivals(std::shared_ptr<int> fd) : fd_(std::move(fd)) {}
    int descriptor() const override { return *fd_; }
    void consume() override {
        std::uint64_t count = 0;
        while (::read(*fd_, &count, sizeof count) > 0) {
        }
    }

  private:
    std::shared_ptr<int> fd_;
};

void VirtualPortProvider::add(std::string name, std::shared_ptr<VirtualCable> cable, int side) {
    add(name, std::move(cable), side, PortIdentity::ofName(name));
}

void VirtualPortProvider::add(std::string name, std::shared_ptr<VirtualCable> cable, int side, PortIdentity identity) {
    identity.name = name;
    // A device plugged in works, whatever an earlier unplug of this end left.
    for (const Operation op : VanishedOperations)
        cable->clearFailure(side, op);
    std::vector<std::shared_ptr<int>> watchers;
    {
        std::lock_guard lock(mutex_);
        entries_[std::move(name)] = Entry{std::move(cable), side, std::move(identity)};
        for (const auto& weak : arrivalFds_)
            if (std::shared_ptr<int> fd = weak.lock())
                watchers.push_back(std::move(fd));
        std::erase_if(arrivalFds_, [](const std::weak_ptr<int>& weak) { return weak.expired(); });
    }
    const std::uint64_t one = 1;
    for (const auto& fd : watchers)
        (void)!::write(*fd, &one, sizeof one);
}

bool VirtualPortProvider::unplug(const std::string& name) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(name);
        if (found == entries_.end())
            return false;
        entry = found->second;
        entries_.erase(found);
    }
    // The open port sees what a vanished device gives: its waits and reads fail.
    if (entry.cable)
        for (const Operation op : VanishedOperations)
            entry.cable->setFailure(entry.side, op, EIO);
    return true;
}

PortIdentity VirtualPortProvider::identify(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(name);
    return found != entries_.end() ? found->second.identity : PortIdentity::ofName(name);
}

std::string VirtualPortProvider::locate(const PortIdentity& identity) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : entries_)
        if (sameDevice(entry.identity, identity))
            return name;
    return {};
}

std::unique_ptr<DeviceArrivals> VirtualPortProvider::watchArrivals(const PortIdentity&, std::string& error) {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    auto shared = std::shared_ptr<int>(new int(fd), [](int* held) {
        ::close(*held);
        delete held;
    });
    std::lock_guard lock(mutex_);
    arrivalFds_.push_back(shared);
    return std::make_unique<Arrivals>(std::move(shared));
}

std::unique_ptr<Port> VirtualPortProvider::open(const std::string& name, Status& status) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(name);
        if (found == entries_.end() || !found->second.cable) {
            status = Status::fromErrno(ENOENT);
            return nullptr;
        }
        entry = found->second;
    }
    if (entry.side != 0 && entry.side != 1) {
        status = Status::failure(EINVAL, "у кабеля только концы 0 и 1");
        return nullptr;
    }
    return entry.cable->openEndAs(entry.side, name, status);
}

std::vector<std::string> VirtualPortProvider::list() {
    std::vector<std::string> names;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [name, entry] : entries_)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(), naturalLess);
    return names;
}

} // namespace serial
