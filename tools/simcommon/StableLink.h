// A symbolic link with a fixed name (for example /tmp/modem0) that points at the simulator's
// pseudo-terminal, so a terminal program can keep one port name across runs and restarts.
// The link is always replaced in one step (a new link renamed over the old one), so a program
// that opens the name never finds it half made.
#pragma once

#include <string>

namespace sim {

class StableLink {
  public:
    StableLink() = default;
    StableLink(const StableLink&) = delete;
    StableLink& operator=(const StableLink&) = delete;
    // Removes the link if it still points where this object made it point.
    ~StableLink() { remove(); }

    // Makes `linkPath` point at `target`. An existing symbolic link is replaced; any other
    // existing file is left alone and the call fails with `error` set.
    bool create(const std::string& linkPath, const std::string& target, std::string& error);
    // Points the link made by create() at `target` (the device is back on a new terminal).
    bool moveTo(const std::string& target, std::string& error);
    // Removes the link (the device is gone); moveTo() makes it again.
    void remove();

    const std::string& path() const { return linkPath_; }

  private:
    std::string linkPath_;
    std::string target_;
};

// Makes `linkPath` a symbolic link to `target` in one step: a link under a temporary name in
// the same directory, renamed over `linkPath`. Returns false with `error` set.
bool replaceSymlink(const std::string& linkPath, const std::string& target, std::string& error);

} // namespace sim
