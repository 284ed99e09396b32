// The extended commands' table, and the identity, port and application commands.
#include "AtInterpreter.h"
#include "CommandHandlers.h"

#include <algorithm>
#include <array>
#include <string>

namespace modemsim {

namespace {

using commands::Handler;
using commands::numberSetting;

// Joins two integers with a comma, as +IFC prints them; 2 and 2 give "2,2".
std::string numbers(int a, int b) {
    return std::to_string(a) + "," + std::to_string(b);
}

// Serves all eight identity names by their last two letters: MI gives the manufacturer, MM the
// model, MR the revision, and any other ending (the SN names) the serial. Test succeeds with no
// output, while Read and Set fail.
bool identity(std::string_view name, Form form, std::string_view, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Test)
        return true;
    if (form != Form::Execute)
        return false;
    const auto& id = ctx.identity;
    if (name.ends_with("MI"))
        out.info.push_back(id.manufacturer);
    else if (name.ends_with("MM"))
        out.info.push_back(id.model);
    else if (name.ends_with("MR"))
        out.info.push_back(id.revision);
    else
        out.info.push_back(id.serial);
    return true;
}

// Execute answers with the subscriber identity, Test succeeds silently, and any other form fails.
bool subscriberIdentity(std::string_view, Form form, std::string_view, CommandContext& ctx, CommandOutcome& out) {
    if (form == Form::Execute)
        out.info.push_back(ctx.identity.subscriber);
    return form == Form::Test || form == Form::Execute;
}

// Packet service attachment: attached from the start, and it can be detached and attached again.
bool packetAttach(std::string_view name, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    // The state is kept as text in the profile's kept map under the command name; with no entry
    // yet, Read reports attached ("1").
    auto& kept = ctx.profile.kept;
    const std::string key(name);
    switch (form) {
    case Form::Read: {
        auto it = kept.find(key);
        out.info.push_back("+CGATT: " + (it == kept.end() ? std::string("1") : it->second));
        return true;
    }
    case Form::Test:
        out.info.push_back("+CGATT: (0,1)");
        return true;
    case Form::Set:
        // Only 0 or 1 passes, and it is stored as its decimal string.
        if (auto state = numberIn(args, 0, 1)) {
            kept[key] = std::to_string(*state);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// The complete set of rates +IPR accepts.
constexpr std::array<long, 14> supportedRates = {0,     300,   600,   1200,   2400,   4800,   9600,
                                                 19200, 38400, 57600, 115200, 230400, 460800, 921600};

bool portRate(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back("+IPR: " + std::to_string(ctx.profile.baudRate));
        return true;
    case Form::Test:
        out.info.push_back("+IPR: (0,300,600,1200,2400,4800,9600,19200,38400,57600,115200),"
                           "(230400,460800,921600)");
        return true;
    case Form::Set:
        if (auto rate = numberIn(args, 0, 921600);
            rate && std::find(supportedRates.begin(), supportedRates.end(), *rate) != supportedRates.end()) {
            ctx.profile.baudRate = *rate;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool flowControl(std::string_view, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    auto& p = ctx.profile;
    switch (form) {
    case Form::Read:
        out.info.push_back("+IFC: " + numbers(p.dteFlow, p.dceFlow));
        return true;
    case Form::Test:
        out.info.push_back("+IFC: (0-2),(0-2)");
        return true;
    case Form::Set: {
        // The Set form is +IFC=<dte>[,<dce>]. A missing dce becomes 2, so "+IFC=0" sets 0,2, and a
        // third parameter fails.
        auto params = splitParameters(args);
        auto dte = numberIn(params[0], 0, 2);
        auto dce = params.size() > 1 ? numberIn(params[1], 0, 2) : std::optional<long>(2);
        if (!dte || !dce || params.size() > 2)
            return false;
        p.dteFlow = static_cast<int>(*dte);
        p.dceFlow = static_cast<int>(*dce);
        return true;
    }
    default:
        return false;
    }
}

// Read always answers READY, Test succeeds silently, and Execute or Set fail.
bool simPin(std::string_view, Form form, std::string_view, CommandContext&, CommandOutcome& out) {
    if (form != Form::Read)
        return form == Form::Test;
    out.info.push_back("+CPIN: READY");
    return true;
}

// Execute prints "+WDWL: 0" and asks for Action::Firmware. It clears out.result, so this outcome
// carries no final result of its own.
bool firmwareDownload(std::string_view, Form form, std::string_view, CommandContext&, CommandOutcome& out) {
    if (form != Form::Execute)
        return form == Form::Test;
    out.info.push_back("+WDWL: 0");
    out.action = Action::Firmware;
    out.result.reset();
    return true;
}

bool userApplication(std::string_view name, Form form, std::string_view args, CommandContext& ctx,
                     CommandOutcome& out) {
    // Keeps +WOPEN in profile.userApplication, limited to 0..8.
    return numberSetting(ctx.profile.userApplication, 8, name, form, args, out);
}

bool indications(std::string_view name, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    // +WIND takes any value from 0 up to the largest 32-bit signed int, so the cast in
    // numberSetting cannot overflow.
    return numberSetting(ctx.profile.indications, 0x7fffffff, name, form, args, out);
}

// Settings the simulator accepts and reads back without acting on them.
bool keptSetting(std::string_view name, Form form, std::string_view args, CommandContext& ctx, CommandOutcome& out) {
    // Set stores the raw text after '=' without checking it. An empty Set still stores the empty
    // string before it returns false. Read answers "0" until the first Set, so "+CSDH=1" followed
    // by "+CSDH?" answers "+CSDH: 1".
    auto& kept = ctx.profile.kept;
    switch (form) {
    case Form::Set:
        kept[std::string(name)] = std::string(args);
        return !args.empty();
    case Form::Read: {
        auto it = kept.find(std::string(name));
        out.info.push_back(std::string(name) + ": " + (it == kept.end() ? "0" : it->second));
        return true;
    }
    case Form::Test:
        return true;
    default:
        return false;
    }
}

// The resident application's commands; each answers with a line of its own before OK.
bool application(std::string_view name, Form form, std::string_view, CommandContext&, CommandOutcome& out) {
    // Only Execute is accepted. The reply depends on the exact name, and @OKVDEB, like any name
    // other than START or STOP, gets INITIALISED.
    if (form != Form::Execute)
        return false;
    if (name == "@OKVSTART")
        out.info.push_back("+OKV: APPLICATION STARTED");
    else if (name == "@OKVSTOP")
        out.info.push_back("+OKV: APPLICATION STOPPED");
    else
        out.info.push_back("+OKV: INITIALISED");
    return true;
}

// A table row: the exact command name and its handler.
struct Entry {
    std::string_view name;
    Handler handler;
};

// runExtendedCommand compares names here with ==, so the caller's spelling must match exactly.
// Several names share one handler, and that handler tells them apart by the name it receives.
constexpr Entry table[] = {
    {"+CGMI", identity},
    {"+CGMM", identity},
    {"+CGMR", identity},
    {"+CGSN", identity},
    {"+GMI", identity},
    {"+GMM", identity},
    {"+GMR", identity},
    {"+GSN", identity},
    {"+CIMI", subscriberIdentity},
    {"+CNUM", commands::subscriberNumber},
    {"+CPIN", simPin},
    {"+CSQ", commands::signalQuality},
    {"+CESQ", commands::extendedSignalQuality},
    {"+CREG", commands::registration},
    {"+COPS", commands::operatorSelection},
    {"+CUSD", commands::supplementaryService},
    {"+CFUN", commands::functionality},
    {"+CMEE", commands::errorReport},
    {"+CLIP", commands::callerId},
    {"+CRC", commands::ringFormat},
    {"+CGATT", packetAttach},
    {"+IPR", portRate},
    {"+IFC", flowControl},
    {"+CMGF", commands::messageFormat},
    {"+CMGS", commands::sendMessage},
    {"+CPMS", commands::messageStorage},
    {"+CMGL", commands::listMessages},
    {"+CMGR", commands::readMessage},
    {"+CMGD", commands::deleteMessage},
    {"+CNMI", commands::newMessages},
    {"+CSCA", commands::serviceCentre},
    {"+CSMS", commands::messageService},
    {"+CSCS", commands::characterSet},
    {"+WDWL", firmwareDownload},
    {"+WOPEN", userApplication},
    {"+WIND", indications},
    {"+WFM", keptSetting},
    {"+WHCNF", keptSetting},
    {"+WGPRS", keptSetting},
    {"+WCPS", keptSetting},
    {"+CBST", keptSetting},
    {"+STSF", keptSetting},
    {"+CSDH", keptSetting},
    {"+CSMP", keptSetting},
    {"@OKVSTART", application},
    {"@OKVSTOP", application},
    {"@OKVDEB", application},
};

} // namespace

// The shared handler for integer settings. Read prints "NAME: value", Test succeeds silently, Set
// stores a value in 0..max, and Execute fails. The range check comes before the cast to int, so
// max must fit in an int.
bool commands::numberSetting(int& field, long max, std::string_view name, Form form, std::string_view args,
                             CommandOutcome& out) {
    switch (form) {
    case Form::Read:
        out.info.push_back(std::string(name) + ": " + std::to_string(field));
        return true;
    case Form::Test:
        return true;
    case Form::Set:
        if (auto v = numberIn(args, 0, max)) {
            field = static_cast<int>(*v);
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool runExtendedCommand(std::string_view name, std::string_view args, int form, CommandContext& context,
                        CommandOutcome& outcome) {
    // A linear scan in which the first exact match wins. An unknown name returns false, the same
    // answer a handler gives when it rejects the form or its arguments.
    for (const auto& entry : table)
        if (entry.name == name)
            return entry.handler(name, static_cast<Form>(form), args, context, outcome);
    return false;
}

} // namespace modemsim
