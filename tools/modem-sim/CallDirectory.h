// Where simulators find each other. Each simulator listens on a Unix domain socket named
// after its call name in one directory: $XDG_RUNTIME_DIR/modem-sim when that variable is set,
// else /tmp/modem-sim-<uid>. "ATD<name>" connects to <directory>/<name>. Names are compared
// in lower case, as dial strings are upper-cased by the command parser.
#pragma once

#include "UniqueFd.h"

#include <string>
#include <string_view>

namespace modemsim {

std::string defaultCallDirectory();
std::string normaliseCallName(std::string_view name);

class CallDirectory {
  public:
    explicit CallDirectory(std::string directory);
    CallDirectory(const CallDirectory&) = delete;
    CallDirectory& operator=(const CallDirectory&) = delete;
    ~CallDirectory(); // removes the socket

    // Listens under `name`, or under the first free name of modem1 .. modem99 when `name` is
    // empty. A socket left behind by a simulator that has ended is replaced; a name in use by
    // a running simulator is an error.
    bool listen(const std::string& name, std::string& error);

    int listenFd() const { return listener_.get(); }
    const std::string& name() const { return name_; }
    std::string socketPath(const std::string& name) const;

    // A connected socket to the simulator called `name`, or an invalid descriptor.
    sim::UniqueFd connect(const std::string& name) const;

    enum class Claim { Done, InUse, Failed };

  private:
    Claim claim(const std::string& name, std::string& error);

    std::string directory_;
    std::string name_;
    sim::UniqueFd listener_;
};

} // namespace modemsim
