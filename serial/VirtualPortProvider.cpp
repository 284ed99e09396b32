#include "serial/VirtualCable.h"

#include <algorithm>
#include <cerrno>

namespace serial {

void VirtualPortProvider::add(std::string name, std::shared_ptr<VirtualCable> cable, int side) {
    std::lock_guard lock(mutex_);
    entries_[std::move(name)] = Entry{std::move(cable), side};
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
