// What executing one command line asks of the modem: information lines to print, the final
// result, and at most one action that changes the modem's state.
#pragma once

#include "ErrorCodes.h"
#include "ModemSettings.h"

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace modemsim {

enum class Action {
    None,
    Dial, // argument: the name to call
    Answer,
    Online,    // back to data mode on a call that is up
    Restart,   // +CFUN=1: OK now, start-up lines after the restart delay
    Reset,     // +CFUN=1,1: OK now, then the modem leaves the port and comes back on a new one
    Firmware,  // +WDWL: XMODEM receiver
    SmsPrompt, // +CMGS: "> " and message text until Ctrl-Z; argument: the destination
};

struct CommandOutcome {
    std::vector<std::string> info;
    // Empty when the action supplies the result later (CONNECT, BUSY, ...).
    std::optional<ResultCode> result = ResultCode::Ok;
    std::optional<ModemError> error; // with ERROR: reported as +CME/+CMS ERROR when +CMEE asks
    Action action = Action::None;
    std::string argument;
    bool hangUp = false; // H: drop the call or refuse a ringing one
    // A command that takes time (AT+COPS=?): its information lines, from `delayedFrom` on,
    // and what follows it on the line (`rest`) wait for `delay`.
    sim::Millis delay{0};
    std::size_t delayedFrom = 0;
    std::string rest;
    // Unsolicited lines the network sends this much later (+CUSD).
    std::vector<std::pair<sim::Millis, std::string>> later;

    void fail() {
        result = ResultCode::Error;
        action = Action::None;
        error.reset();
    }
    void fail(const ModemError& why) {
        fail();
        error = why;
    }
};

class MessageStore;
class Network;
class SignalModel;
class UssdService;

// Everything commands may read or change.
struct CommandContext {
    ModemProfile& profile;
    ModemProfile& saved;         // the profile AT&W stores and ATZ restores
    const ModemProfile& factory; // AT&F
    const ModemIdentity& identity;
    const ModemTimings& timings;
    Network& network;
    SignalModel& signal;
    MessageStore& messages;
    UssdService& ussd;
    std::mt19937& random;
    int& functionality;           // +CFUN
    const std::string& ownNumber; // +CNUM
    sim::TimePoint now;
};

} // namespace modemsim
