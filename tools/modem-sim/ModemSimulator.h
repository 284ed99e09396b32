// The modem simulator as a whole: a pseudo-terminal for the terminal program, a listening
// socket for calls from other simulators, and one event loop that feeds the modem core.
// run() may be called on any thread; it returns when `stopFd` becomes readable.
#pragma once

#include "CallChannel.h"
#include "CallDirectory.h"
#include "Modem.h"
#include "ModemHost.h"
#include "ModemOptions.h"
#include "OutputBuffer.h"
#include "PseudoTerminal.h"
#include "StableLink.h"
#include "TrafficLog.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

struct pollfd;

namespace modemsim {

class ModemSimulator : private ModemHost {
  public:
    using Console = std::function<void(std::string_view line)>;

    ModemSimulator(ModemSimOptions options, Console console);

    // Opens the pseudo-terminal, the link, the log and the call socket.
    bool start(std::string& error);
    int run(int stopFd);

    const std::string& terminalPath() const { return pty_.slavePath(); }
    const std::string& callName() const { return directory_.name(); }
    std::string callSocket() const { return directory_.socketPath(directory_.name()); }

  private:
    // ModemHost
    void toTerminal(std::string_view bytes) override;
    void toPeer(std::string_view bytes) override;
    bool dial(const std::vector<std::string>& names) override;
    void answer() override;
    void hangUp() override;
    void firmwareReceived(const std::string& image) override;
    void report(std::string_view line) override;

    std::vector<pollfd> pollSet(int stopFd) const;
    short terminalEvents() const;
    short callEvents() const;
    void readTerminal();
    void acceptCalls();
    void readPending(std::size_t index);
    void readCall(short revents);
    void handleCallEvent(CallChannel::Event& event, bool ringing);
    bool flushTerminal();

    ModemSimOptions options_;
    Console console_;
    sim::PseudoTerminal pty_;
    sim::StableLink link_;
    sim::TrafficLog log_;
    CallDirectory directory_;
    Modem modem_;
    sim::OutputBuffer toTerminal_;
    std::string unloggedTerminal_; // logged once per turn of the loop, not per character
    std::string unloggedPeer_;
    std::optional<CallChannel> call_;
    std::vector<CallChannel> pending_; // connections that have not said "CALL" yet
};

} // namespace modemsim
