// When the optional periodic signal query may send "AT+CSQ\r": only into a quiet command line of
// the terminal, never into someone else's exchange.
//
// Not while: no port is open; the mode is not the terminal's (a script logs, a tab of the
// transfer, the firmware or the line tests is chosen); a script runs; a transfer or an upload
// holds the exchange; a data call is connected; the user has typed part of a line; a command
// awaits its final result. The query's own command counts as ended when its answer has not
// come within `answerTimeoutMs` (the modem lost it), so one lost answer does not stop the
// queries for good; a command of the user's is never cut short.
//
// Plain logic, no clock or thread of its own: the caller gives the state and the time.
#pragma once

#include <cstdint>

namespace analyser_ui {

struct QueryState {
    bool portOpen = false;
    bool terminalMode = false;
    bool scriptRunning = false;
    bool exchangeHeld = false;
    bool online = false;
    bool lineOpen = false;
    std::uint64_t runningId = 0; // the analyser's running command, 0 for none
};

class SignalQuery {
  public:
    static constexpr const char* Command = "AT+CSQ\r";

    explicit SignalQuery(std::int64_t answerTimeoutMs = 30000) : answerTimeoutMs_(answerTimeoutMs) {}

    bool maySend(const QueryState& state, std::int64_t nowMs) const;
    // The query went out and the analyser runs it as row `id` (0 if it did not take it as one).
    void sent(std::uint64_t id, std::int64_t nowMs);
    // Queries sent so far.
    std::uint64_t count() const { return count_; }

  private:
    std::int64_t answerTimeoutMs_;
    std::uint64_t ownId_ = 0;
    std::int64_t sentMs_ = 0;
    std::uint64_t count_ = 0;
};

} // namespace analyser_ui
