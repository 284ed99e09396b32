/*
 * Keeps a name-to-cable-end registry for virtual ports and simulates hot-plugging. unplug removes
 * a name and injects EIO into every device operation of that end; adding the same cable end back
 * clears those failures. Every add rings each live Doorbell handed out by watchArrivals, so
 * watchers learn of new devices through a descriptor. The registry and doorbell list are guarded
 * by the provider's mutex, while cable calls and ringing run after it is released.
 */
#include "serial/VirtualCable.h"

#include "serial/Doorbell.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace serial {

namespace {

// Every operation a vanished device fails; opening is the provider's to refuse.
constexpr Operation DeviceOperations[] = {Operation::ReadSettings, Operation::WriteSettings, Operation::SetQueueSizes,
                                          Operation::Wait,         Operation::QueuedInput,   Operation::Read,
                                          Operation::Write,        Operation::Purge,         Operation::Drain,
                                          Operation::ModemLines,   Operation::SetBreak};

// Holds its bell by shared_ptr while the provider keeps only weak references, so a bell lives as
// long as its watcher and is pruned on the next add.
class RungArrivals final : public DeviceArrivals {
  public:
    explicit RungArrivals(std::shared_ptr<Doorbell> bell) : bell_(std::move(bell)) {}
    int descriptor() const override { return bell_->descriptor(); }
    void consume() override { bell_->take(); }

  private:
    std::shared_ptr<Doorbell> bell_;
};

} // namespace

void VirtualPortProvider::add(std::string name, std::shared_ptr<VirtualCable> cable, int side) {
    PortIdentity identity = PortIdentity::ofName(name);
    add(std::move(name), std::move(cable), side, std::move(identity));
}

void VirtualPortProvider::add(std::string name, std::shared_ptr<VirtualCable> cable, int side, PortIdentity identity) {
    // Non-USB identities keep their kind alone and lose every other field; USB ones keep theirs.
    // The name is always overwritten with the registered one.
    if (identity.kind != PortIdentity::Kind::Usb) {
        PortIdentity named;
        named.kind = identity.kind;
        identity = named;
    }
    identity.name = name;
    std::vector<std::shared_ptr<Doorbell>> bells;
    bool pluggedAgain = false;
    {
        std::lock_guard lock(mutex_);
        // The `cable &&` check keeps a null cable from matching an unplugged entry whose cable has
        // expired and therefore locks to null.
        const auto sameEnd = [&](const End& end) { return end.cable.lock() == cable && end.side == side; };
        const auto found = std::find_if(unplugged_.begin(), unplugged_.end(), sameEnd);
        if (cable && found != unplugged_.end()) {
            unplugged_.erase(found);
            pluggedAgain = true;
        }
        // Replaces any existing entry under the same name.
        entries_[std::move(name)] = Entry{cable, side, std::move(identity)};
        std::erase_if(doorbells_, [](const std::weak_ptr<Doorbell>& bell) { return bell.expired(); });
        for (const auto& weak : doorbells_)
            if (auto bell = weak.lock())
                bells.push_back(std::move(bell));
    }
    // Only a previously unplugged end has its failures cleared, so failures set on an end by other
    // means survive a first add.
    if (pluggedAgain)
        for (const Operation op : DeviceOperations)
            cable->clearFailure(side, op);
    for (const auto& bell : bells)
        bell->ring();
}

// Returns false for an unknown name. An entry without a cable is removed without injecting
// failures.
bool VirtualPortProvider::unplug(const std::string& name) {
    Entry entry;
    {
        std::lock_guard lock(mutex_);
        const auto found = entries_.find(name);
        if (found == entries_.end())
            return false;
        entry = std::move(found->second);
        entries_.erase(found);
        if (entry.cable)
            unplugged_.push_back(End{entry.cable, entry.side});
    }
    if (entry.cable)
        for (const Operation op : DeviceOperations)
            entry.cable->setFailure(entry.side, op, EIO);
    return true;
}

// The entry is copied so the cable is opened outside the provider's mutex. Unknown names and
// entries without a cable give ENOENT; a side other than 0 or 1 gives EINVAL.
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

// A name not in the registry gets an identity built from the name alone.
PortIdentity VirtualPortProvider::identify(const std::string& name) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(name);
    return found == entries_.end() ? PortIdentity::ofName(name) : found->second.identity;
}

// Returns the first match in the map's order, or an empty string when nothing matches.
std::string VirtualPortProvider::locate(const PortIdentity& identity) {
    std::lock_guard lock(mutex_);
    for (const auto& [name, entry] : entries_)
        if (sameDevice(entry.identity, identity))
            return name;
    return {};
}

// The identity is not used: every watcher gets its own bell, rung by every add. errno is read
// right after the failed bell construction.
std::unique_ptr<DeviceArrivals> VirtualPortProvider::watchArrivals(const PortIdentity&, std::string& error) {
    auto bell = std::make_shared<Doorbell>();
    if (!bell->ok()) {
        error = std::string("не удалось следить за появлением устройств: ") + std::strerror(errno);
        return nullptr;
    }
    error.clear();
    std::lock_guard lock(mutex_);
    doorbells_.push_back(bell);
    return std::make_unique<RungArrivals>(std::move(bell));
}

} // namespace serial
