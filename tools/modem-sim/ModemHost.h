// What the modem core asks of its surroundings: a terminal to write to, a call transport and
// a place for firmware images. The simulator's event loop implements it; tests may fake it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace modemsim {

class ModemHost {
  public:
    virtual ~ModemHost() = default;

    virtual void toTerminal(std::string_view bytes) = 0;
    virtual void toPeer(std::string_view bytes) = 0;
    // Starts a call to the first of `names` that has a listener; false when none has.
    virtual bool dial(const std::vector<std::string>& names) = 0;
    virtual void answer() = 0;
    virtual void hangUp() = 0;
    virtual void firmwareReceived(const std::string& image) = 0;
    // A line for the simulator's own console (a message that was "sent", for example).
    virtual void report(std::string_view line) = 0;
};

} // namespace modemsim
