/*
 * Decides when the periodic level query may be sent: the port must be open in terminal mode with
 * nothing else busy, and either no command is running or its own query has passed the answer
 * timeout.
 */
#include "analyser/ui/SignalQuery.h"

namespace analyser_ui {

bool SignalQuery::maySend(const QueryState& state, std::int64_t nowMs) const {
    if (!state.portOpen || !state.terminalMode || state.scriptRunning || state.exchangeHeld || state.online ||
        state.lineOpen)
        return false;
    if (state.runningId == 0)
        return true;
    return state.runningId == ownId_ && nowMs - sentMs_ >= answerTimeoutMs_;
}

void SignalQuery::sent(std::uint64_t id, std::int64_t nowMs) {
    ownId_ = id;
    sentMs_ = nowMs;
    ++count_;
}

} // namespace analyser_ui
