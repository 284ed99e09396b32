// Signal, registration, operator selection, USSD, functionality, caller identity and the
// error report setting.
#include "CommandHandlers.h"
#include "Network.h"
#include "SignalModel.h"
#include "SmsPdu.h"
#include "TextCodec.h"
#include "UssdService.h"

#include <random>

namespace modemsim::commands {

namespace {

// Read: "<name>: <value>"; Test: "<name>: (<range>)"; Set: a number within [0, max].
bool flagSetting(int& field, long max, std::string_view name, Form form, std::string_view args, CommandOutcome& out,
                 std::string_view range) {
    // Only the Test form is answered here, from `range`; Read and Set go to numberSetting with the
    // bound `max`.
    if (form == Form::Test) {
        out.info.push_back(std::string(name) + ": (" + std::string(range) + ")");
        return true;
    }
    return numberSetting(field, max, name, form, args, out);
}

std::optional<long> optionalNumber(const std::vector<std::string>& params, std::size_t i, long min, long max) {
    // An absent or empty parameter gives nothing, as an out-of-range one does, so callers must
    // check for emptiness themselves to tell these apart, as operatorSelection does for <format>.
    if (i >= params.size() || params[i].empty())
        return std::nullopt;
    return numberIn(params[i], min, max);
}

// The text of a USSD string as the terminal wrote it: hex UCS2 under +CSCS="UCS2".
std::optional<std::u32string> ussdRequest(const std::string& quoted, const ModemProfile& profile) {
    auto text = unquote(quoted);
    if (!text)
        return std::nullopt;
    // Under any other character set the quoted bytes go through fromTerminalBytes; under UCS2 they
    // must be hex, and bad hex rejects the request.
    if (profile.charset != "UCS2")
        return fromTerminalBytes(*text);
    auto octets = fromHex(*text);
    return octets ? std::optional(fromUcs2(*octets)) : std::nullopt;
}

} // namespace

bool signalQuality(std::string_view, Form form, std::string_view, CommandContext& ctx, CommandOutcome& out) {
    // Without registration the level is reported as 99 (not known); the second field is always 99.
    if (form == Form::Test)
        out.info.push_back("+CSQ: (0-31,99),(0-7,99)");
    else if (form == Form::Execute)
        out.info.push_back("+CSQ: " + std::to_string(ctx.network.registered() ? ctx.signal.csq(ctx.now) : 99) + ",99");
    return form == Form::Test || form == Form::Execute;
}

// GSM only: the received level and quality; the UTRA and E-UTRA fields are "not known".
bool extendedSignalQuality(std::string_view, Form form, std::string_view, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Test)
        out.info.push_back("+CESQ: (0-63,99),(0-7,99),(0-96,255),(0-49,255),(0-34,255),(0-97,255)");
    else if (form == Form::Execute)
        out.info.push_back("+CESQ: " + std::to_string(ctx.network.registered() ? ctx.signal.rxlev(ctx.now) : 99) +
                           ",99,255,255,255,255");
    return form == Form::Test || form == Form::Execute;
}

bool registration(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back(ctx.network.registrationLine(ctx.profile.regReport, true));
        return true;
    case Form::Test:
        out.info.push_back("+CREG: (0-2)");
        return true;
    case Form::Set:
        // The stored n is printed first by the read form, and it decides whether registrationLine
        // adds the location.
        if (auto n = numberIn(args, 0, 2)) {
            ctx.profile.regReport = static_cast<int>(*n);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool operatorSelection(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back(ctx.network.operatorLine());
        return true;
    case Form::Test: {
        // A scan of the bands: seconds, as on a real network.
        const auto& t = ctx.timings;
        // The delay is drawn from ctx.random between the shortest and longest scan times and then
        // scaled, so the full list arrives late.
        auto scan = std::uniform_int_distribution<long>(t.operatorScanShortest.count(),
                                                        t.operatorScanLongest.count())(ctx.random);
        out.info.push_back(ctx.network.operatorList());
        out.delay = t.scaled(sim::Millis(scan));
        return true;
    }
    case Form::Set: {
        auto params = splitParameters(args);
        auto mode = numberIn(params[0], 0, 4);
        auto format = optionalNumber(params, 1, 0, 2);
        std::optional<std::string> oper = params.size() > 2 ? unquote(params[2]) : std::nullopt;
        // Rejected: a missing or out-of-range mode, more than four parameters, a non-empty but
        // invalid format, an operator not in quotes, or mode 1 or 4 without an operator. A fourth
        // parameter is accepted and not read.
        if (!mode || params.size() > 4 || (params.size() > 1 && !params[1].empty() && !format) ||
            (params.size() > 2 && !oper) || ((*mode == 1 || *mode == 4) && !oper))
            return false;
        sim::Millis busy{0};
        std::optional<int> chosenFormat = format ? std::optional(static_cast<int>(*format)) : std::nullopt;
        // Example: AT+COPS=1,0,"OTHER NET" matches the second operator by long name, starts a
        // search and delays the answer by the registration time. An error from select still
        // returns true, with the error carried in `out`.
        if (auto error = ctx.network.select(static_cast<int>(*mode), chosenFormat, oper.value_or(""), ctx.now, busy))
            out.fail(*error);
        else
            out.delay = busy;
        return true;
    }
    default:
        return false;
    }
}

// +CUSD=<n>[,<str>[,<dcs>]]: n 1 shows the network's answers, 0 hides them, 2 ends a session.
bool supplementaryService(std::string_view, Form form, std::string_view args, CommandContext& ctx,
                          CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back("+CUSD: " + std::to_string(ctx.profile.ussdReport));
        return true;
    case Form::Test:
        out.info.push_back("+CUSD: (0-2)");
        return true;
    case Form::Execute:
        // The bare command turns the network's answers off.
        ctx.profile.ussdReport = 0;
        return true;
    case Form::Set:
        break;
    }
    auto params = splitParameters(args);
    auto n = numberIn(params[0], 0, 2);
    if (!n || params.size() > 3 || (params.size() > 2 && !numberIn(params[2], 0, 255)))
        return false;
    // n 2 ends the session; it is well formed only without a string.
    if (*n == 2) {
        ctx.ussd.cancel();
        return params.size() == 1;
    }
    ctx.profile.ussdReport = static_cast<int>(*n);
    if (params.size() < 2)
        return true;
    auto request = ussdRequest(params[1], ctx.profile);
    if (!request)
        return false;
    // A well-formed request while unregistered fails with "no network service", not a syntax
    // error.
    if (!ctx.network.registered()) {
        out.fail(cme::NoNetworkService);
        return true;
    }
    auto reply = ctx.ussd.request(*request);
    // The request is made under n 0 too, but only n 1 queues the answer, after the scaled
    // ussdAnswer delay.
    if (ctx.profile.ussdReport == 1)
        out.later.emplace_back(ctx.timings.scaled(ctx.timings.ussdAnswer), ussdLine(reply));
    return true;
}

// +CFUN=<fun>[,<rst>]: 1 full, 0 and 4 without the radio; <rst> 1 restarts the modem.
bool functionality(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Read)
        out.info.push_back("+CFUN: " + std::to_string(ctx.functionality));
    if (form == Form::Test)
        out.info.push_back("+CFUN: (0,1,4),(0,1)");
    if (form != Form::Set)
        return form == Form::Read || form == Form::Test;
    auto params = splitParameters(args);
    auto fun = numberIn(params[0], 0, 4);
    // <rst> defaults to 0 when absent; any value other than 0 or 1 rejects the command.
    auto reset = params.size() == 2 ? numberIn(params[1], 0, 1) : std::optional<long>(0);
    // <fun> 2 and 3 are refused, though they lie in the parsed range 0..4.
    if (!fun || *fun == 2 || *fun == 3 || !reset || params.size() > 2)
        return false;
    // A reset request takes precedence over <fun>: no attach or detach happens, yet the new <fun>
    // is still stored.
    if (*reset == 1) {
        out.action = Action::Reset;
    } else if (*fun == 1) {
        // Only a change to full functionality starts a search, while Action::Restart is set for
        // every <fun> 1.
        if (ctx.functionality != 1)
            ctx.network.attach(ctx.now);
        out.action = Action::Restart;
    } else {
        // <fun> 0 and 4 both drop the registration.
        ctx.network.detach();
    }
    ctx.functionality = static_cast<int>(*fun);
    return true;
}

bool errorReport(std::string_view name, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    return flagSetting(ctx.profile.errorReport, 2, name, form, args, out, "0-2");
}

bool callerId(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Read) {
        // The second field is always 1, whatever +CLIP is set to.
        out.info.push_back("+CLIP: " + std::to_string(ctx.profile.callerId) + ",1"); // provisioned
        return true;
    }
    return flagSetting(ctx.profile.callerId, 1, "+CLIP", form, args, out, "0,1");
}

bool ringFormat(std::string_view name, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    return flagSetting(ctx.profile.ringFormat, 1, name, form, args, out, "0,1");
}

bool subscriberNumber(std::string_view, Form form, std::string_view, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Execute) {
        Address own = addressFor(ctx.ownNumber);
        // An own number that is not a dial string becomes an alphanumeric address, and +CNUM
        // reports its type as unknown instead.
        int type = own.type == toa::Alphanumeric ? toa::Unknown : own.type;
        out.info.push_back("+CNUM: ,\"" + own.text + "\"," + std::to_string(type));
    }
    // The Test form answers with no information line.
    return form == Form::Execute || form == Form::Test;
}

} // namespace modemsim::commands
