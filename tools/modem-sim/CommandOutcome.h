// What executing one command line asks of the modem: information lines to print, the final
// result, and at most one action that changes the modem's state.
#pragma once

#include "ModemSettings.h"

#include <optional>
#include <string>
#include <vector>

namespace modemsim {

enum class Action {
    None,
    Dial, // argument: the name to call
    Answer,
    Online,    // back to data mode on a call that is up
    Restart,   // +CFUN=1: OK now, start-up lines after the restart delay
    Firmware,  // +WDWL: XMODEM receiver
    SmsPrompt, // +CMGS: "> " and message text until Ctrl-Z; argument: the destination
};

struct CommandOutcome {
    std::vector<std::string> info;
    // Empty when the action supplies the result later (CONNECT, BUSY, ...).
    std::optional<ResultCode> result = ResultCode::Ok;
    Action action = Action::None;
    std::string argument;
    bool hangUp = false; // H: drop the call or refuse a ringing one

    void fail() {
        result = ResultCode::Error;
        action = Action::None;
    }
};

// Everything commands may read or change.
struct CommandContext {
    ModemProfile& profile;
    ModemProfile& saved;         // the profile AT&W stores and ATZ restores
    const ModemProfile& factory; // AT&F
    const ModemIdentity& identity;
    int signalQuality = 20; // +CSQ rssi
};

} // namespace modemsim
