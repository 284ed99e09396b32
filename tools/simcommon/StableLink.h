// A symbolic link with a fixed name (for example /tmp/modem0) that points at the simulator's
// pseudo-terminal, so a terminal program can keep one port name across runs.
#pragma once

#include <string>

namespace sim {

class StableLink {
  public:
    StableLink() = default;
    StableLink(const StableLink&) = delete;
    StableLink& operator=(const StableLink&) = delete;
    // Removes the link if it still points where this object made it point.
    ~StableLink();

    // Makes `linkPath` point at `target`. An existing symbolic link is replaced; any other
    // existing file is left alone and the call fails with `error` set.
    bool create(const std::string& linkPath, const std::string& target, std::string& error);

  private:
    std::string linkPath_;
    std::string target_;
};

} // namespace sim
