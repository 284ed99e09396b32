// The single-letter commands (E, V, Q, Z, I, H, A, O, ...), the '&' commands and S registers.
#include "AtInterpreter.h"
#include "CommandSyntax.h"

#include <cstdio>
#include <string>

namespace modemsim {

namespace {

// "": 0, else a number within [0, max].
std::optional<long> flag(std::string_view param, long max) {
    // An empty parameter counts as 0, so "E" behaves as "E0".
    return param.empty() ? 0 : numberIn(param, 0, max);
}

// `apply` runs only for a valid value, so a rejected value leaves the profile unchanged.
bool setFlag(std::string_view param, long max, auto apply) {
    auto v = flag(param, max);
    if (!v)
        return false;
    apply(static_cast<int>(*v));
    return true;
}

std::string describeProfile(const ModemProfile& p) {
    // guardTime is stored in milliseconds; dividing by 20 gives S12's 1/50 s units back, so 1000
    // ms prints as S12:50.
    return "E" + std::to_string(p.echo) + " Q" + std::to_string(p.quiet) + " V" + std::to_string(p.verbose) + " &C" +
           std::to_string(p.dcdMode) + " &D" + std::to_string(p.dtrMode) + " S0:" + std::to_string(p.autoAnswerRings) +
           " S7:" + std::to_string(p.answerWaitSeconds) + " S12:" + std::to_string(p.guardTime.count() / 20) +
           " +IPR:" + std::to_string(p.baudRate) + " +IFC:" + std::to_string(p.dteFlow) + "," +
           std::to_string(p.dceFlow);
}

// S registers: S0 rings before answering, S7 seconds to wait for an answer, S12 escape guard
// time in 1/50 s; S3, S4, S5 (CR, LF, BS) can be read but keep their values.
bool runRegister(std::string_view param, CommandContext& ctx, CommandOutcome& out) {
    auto& p = ctx.profile;
    auto eq = param.find('=');
    // The register number ends before a trailing '?' or at '='; when neither is present, the whole
    // parameter is the number, and without '=' the command is rejected.
    bool read = !param.empty() && param.back() == '?';
    auto number = numberIn(param.substr(0, read ? param.size() - 1 : eq), 0, 255);
    if (!number || (!read && eq == std::string_view::npos))
        return false;
    if (read) {
        // `values` and `regs` are parallel arrays, and S3, S4 and S5 always read back 13, 10 and
        // 8.
        long values[] = {
            p.autoAnswerRings, 13, 10, 8, p.answerWaitSeconds, static_cast<long>(p.guardTime.count() / 20)};
        long regs[] = {0, 3, 4, 5, 7, 12};
        // A register that is neither listed nor kept reads as 0.
        std::string value = "0";
        for (std::size_t k = 0; k < std::size(regs); ++k)
            if (regs[k] == *number)
                value = std::to_string(values[k]);
        // Values stored by the default branch below are read back from here.
        if (auto it = p.kept.find("S" + std::to_string(*number)); it != p.kept.end())
            value = it->second;
        char padded[8];
        // Values are printed as three digits padded with zeros, so 7 prints as "007".
        std::snprintf(padded, sizeof padded, "%03d", std::stoi(value));
        out.info.emplace_back(padded);
        return true;
    }
    auto v = numberIn(param.substr(eq + 1), 0, 255);
    if (!v)
        return false;
    switch (*number) {
    case 0:
        p.autoAnswerRings = static_cast<int>(*v);
        break;
    case 3:
        // S3, S4 and S5 accept only their fixed value; any other value answers ERROR and nothing
        // is stored.
        return *v == 13;
    case 4:
        return *v == 10;
    case 5:
        return *v == 8;
    case 7:
        p.answerWaitSeconds = static_cast<int>(*v);
        break;
    case 12:
        // S12 counts in 1/50 s, so S12=50 gives a guard time of 1000 ms.
        p.guardTime = sim::Millis(*v * 20);
        break;
    default:
        // Any other register within 0..255 keeps its value as text in `kept`, and only the read
        // path above uses it.
        p.kept["S" + std::to_string(*number)] = std::to_string(*v);
    }
    return true;
}

bool runAmpersand(char letter, std::string_view param, CommandContext& ctx, CommandOutcome& out) {
    auto& p = ctx.profile;
    switch (letter) {
    case 'W':
        // &W copies the active profile into the stored one that ATZ restores.
        ctx.saved = p;
        return param.empty() || param == "0";
    case 'F':
        p = ctx.factory;
        return param.empty() || param == "0";
    case 'D':
        return setFlag(param, 2, [&](int v) { p.dtrMode = v; });
    case 'C':
        return setFlag(param, 1, [&](int v) { p.dcdMode = v; });
    case 'K':
        // &K accepts a value within 0..6 but changes nothing.
        return setFlag(param, 6, [](int) {});
    case 'V':
        out.info.push_back("ACTIVE PROFILE: " + describeProfile(p));
        out.info.push_back("STORED PROFILE: " + describeProfile(ctx.saved));
        return true;
    default:
        return false;
    }
}

} // namespace

bool runBasicCommand(std::string_view name, std::string_view param, CommandContext& ctx, CommandOutcome& out) {
    auto& p = ctx.profile;
    // A two-character name is always '&' followed by a letter, as the interpreter builds it.
    if (name.size() == 2)
        return runAmpersand(name[1], param, ctx, out);
    switch (name[0]) {
    case 'E':
        return setFlag(param, 1, [&](int v) { p.echo = v; });
    case 'V':
        return setFlag(param, 1, [&](int v) { p.verbose = v; });
    case 'Q':
        return setFlag(param, 1, [&](int v) { p.quiet = v; });
    case 'Z':
        p = ctx.saved;
        return param.empty() || param == "0";
    case 'I':
        // Any value within 0..9 is accepted, and only "3" gives a different answer.
        if (!flag(param, 9))
            return false;
        // ATI3 is the revision alone; ATI names the modem and its firmware.
        out.info.push_back(param == "3" ? ctx.identity.revision
                                        : ctx.identity.manufacturer + " " + ctx.identity.model +
                                              "\r\nRevision: " + ctx.identity.revision);
        return true;
    case 'H':
        // H only flags the hang-up; the result stays OK and the caller drops the call.
        out.hangUp = true;
        return param.empty() || param == "0";
    case 'A':
        // A and O clear the result, because the answered or resumed call supplies CONNECT or an
        // error later.
        out.action = Action::Answer;
        out.result.reset();
        return param.empty();
    case 'O':
        out.action = Action::Online;
        out.result.reset();
        return param.empty() || param == "0";
    case 'S':
        return runRegister(param, ctx, out);
    case 'L':
        // L, M and X check their values but store nothing.
        return flag(param, 3).has_value();
    case 'M':
        return flag(param, 2).has_value();
    case 'X':
        return flag(param, 4).has_value();
    case 'T':
    // T and P are accepted only without a parameter and have no effect.
    case 'P':
        return param.empty();
    default:
        return false;
    }
}

} // namespace modemsim
