// What the modem core asks of its surroundings: a terminal to write to, a call transport, a
// way to other modems for short messages, a place for firmware images and a restart. The
// simulator's event loop implements it; tests may fake it.
#pragma once

#include "GsmAlphabet.h"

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
    // Hands an SMS-DELIVER to the modem `destination` names (a number or a call name); the
    // network takes it whether or not anyone has that name.
    virtual void sendMessage(const std::string& destination, const Octets& tpdu) = 0;
    virtual void firmwareReceived(const std::string& image) = 0;
    // The modem restarts: the port goes away and comes back; the modem is told with powerOn().
    virtual void restart() = 0;
    // A line for the simulator's own console (a message that was "sent", for example).
    virtual void report(std::string_view line) = 0;
};

} // namespace modemsim
