// The modem simulator as a whole: a pseudo-terminal for the terminal program (with its link
// and, if asked, a fake USB tree), a listening socket for calls and messages from other
// simulators, console commands, and one event loop that feeds the modem core. A restart
// (AT+CFUN=1,1, a completed upload, the reset descriptor, the console) drops the terminal,
// keeps it away for the chosen time and brings the modem back on a new one; messages that
// arrive meanwhile wait for it.
// run() may be called on any thread and owns everything but terminalPath(), which any thread
// may call; run() returns when `stopFd` becomes readable.
#pragma once

#include "CallChannel.h"
#include "CallDirectory.h"
#include "DeviceTerminal.h"
#include "Modem.h"
#include "ModemHost.h"
#include "ModemOptions.h"
#include "OutputBuffer.h"
#include "ResetCycle.h"
#include "TrafficLog.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct pollfd;

namespace modemsim {

// The number a call name stands for: a name of digits is an international number.
std::string numberForName(const std::string& callName);
// The call name a number or name given to ATD or AT+CMGS stands for.
std::string nameForNumber(const std::string& number);

class ModemSimulator : private ModemHost {
  public:
    using Console = std::function<void(std::string_view line)>;

    ModemSimulator(ModemSimOptions options, Console console);

    // Opens the pseudo-terminal, the link, the log and the call socket.
    bool start(std::string& error);
    // `resetFd` (a signalfd or a non-blocking eventfd) restarts the modem when readable;
    // `consoleFd` gives console command lines. Either may be -1.
    int run(int stopFd, int resetFd = -1, int consoleFd = -1);

    std::string terminalPath() const; // the current terminal, or the last one while away
    const std::string& callName() const { return directory_.name(); }
    std::string callSocket() const { return directory_.socketPath(directory_.name()); }
    unsigned seed() const { return options_.modem.seed; }

  private:
    // ModemHost
    void toTerminal(std::string_view bytes) override;
    void toPeer(std::string_view bytes) override;
    bool dial(const std::vector<std::string>& names) override;
    void answer() override;
    void hangUp() override;
    void sendMessage(const std::string& destination, const Octets& tpdu) override;
    void firmwareReceived(const std::string& image) override;
    void restart() override;
    void report(std::string_view line) override;

    std::vector<pollfd> pollSet(int stopFd, int resetFd, int consoleFd) const;
    short terminalEvents() const;
    short callEvents() const;
    void readTerminal();
    void acceptCalls();
    void readPending(std::size_t index);
    void readCall(short revents);
    void handleCallEvent(CallChannel::Event& event, bool ringing);
    void messageFromNetwork(const std::string& hex);
    bool readConsole(int fd);
    void consoleLine(const std::string& line);
    bool stepReset(sim::TimePoint now);
    bool flushTerminal();
    void setPath(const std::string& path);

    ModemSimOptions options_;
    Console console_;
    sim::DeviceTerminal terminal_;
    sim::ResetCycle reset_;
    sim::TrafficLog log_;
    CallDirectory directory_;
    Modem modem_;
    sim::OutputBuffer toTerminal_;
    std::string unloggedTerminal_; // logged once per turn of the loop, not per character
    std::string unloggedPeer_;
    std::optional<CallChannel> call_;
    std::vector<CallChannel> pending_; // connections that have not said "CALL" or "SMS" yet
    std::vector<Octets> heldMessages_; // arrived while the modem was away
    std::string consoleInput_;
    bool consoleOpen_ = true;
    mutable std::mutex pathMutex_;
    std::string path_;
};

} // namespace modemsim
