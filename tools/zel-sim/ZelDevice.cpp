/*
 * Turns "AT@" commands into state changes and their report frames, and keeps the same state in
 * step with the frames the log writes. command parses the text once, picks a code range and calls
 * the setters, which update state_ and return the frame built by the ZelMessages functions. follow
 * compares each frame with every report those functions can build, so it only matches
 * byte-identical text. versionMessages and stateMessages rebuild the full report from the stored
 * versions and state.
 */
#include "ZelDevice.h"

#include "ZelMessages.h"

#include <charconv>
#include <optional>

namespace zelsim {

namespace {

// code stays -1 for text that is not a two-digit "AT@" command; argument means something only when
// hasArgument is true.
struct Parsed {
    int code = -1;
    bool hasArgument = false;
    long argument = 0;
};

// "AT@<code>[=<argument>]"; code -1 when the text has another form.
Parsed parse(std::string_view text) {
    Parsed p;
    if (!text.starts_with("AT@"))
        return p;
    text.remove_prefix(3);
    auto eq = text.find('=');
    std::string_view code = text.substr(0, eq);
    auto [end, ec] = std::from_chars(code.data(), code.data() + code.size(), p.code);
    // Exactly two characters must parse as a whole number, so "AT@2" and "AT@123" give -1 while
    // "AT@02" gives code 2.
    if (ec != std::errc() || end != code.data() + code.size() || code.size() != 2) {
        p.code = -1;
        return p;
    }
    if (eq != std::string_view::npos) {
        std::string_view arg = text.substr(eq + 1);
        auto [aend, aec] = std::from_chars(arg.data(), arg.data() + arg.size(), p.argument);
        // A value like "=12x" leaves hasArgument false even though argument already holds 12.
        p.hasArgument = aec == std::errc() && aend == arg.data() + arg.size();
    }
    return p;
}

// The text between `prefix` and the first `suffix` after it.
std::optional<std::string> between(std::string_view frame, std::string_view prefix, std::string_view suffix) {
    if (!frame.starts_with(prefix))
        return std::nullopt;
    frame.remove_prefix(prefix.size());
    auto end = frame.find(suffix);
    if (end == std::string_view::npos)
        return std::nullopt;
    return std::string(frame.substr(0, end));
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::string> ZelDevice::command(std::string_view text) {
    Parsed p = parse(text);
    if (p.code == 2) {
        auto out = versionMessages();
        for (auto& m : stateMessages())
            out.push_back(std::move(m));
        return out;
    }
    if (p.code >= 10 && p.code <= 13)
        return {setLine(p.code - 10)};
    if (p.code >= 20 && p.code <= 27)
        return {setCommutator(p.code - 20)};
    // Checked before the 30..37 range, so "AT@33=1500" sets generator 1 to 1500 Hz and reports
    // mode 3 and then the generator frame with 200 ms tone and pause. An argument of 2 or less, or
    // none, falls through to the plain mode change.
    if (p.code == 33 && p.hasArgument && p.argument > 2) {
        state_.generatorHertz[0] = static_cast<int>(p.argument);
        return {setMode(3), generatorMessage(1, state_.generatorHertz[0], 200, 200)};
    }
    if (p.code >= 30 && p.code <= 37)
        return {setMode(p.code - 30)};
    // Codes 41..47 continue the mode list after 37: 41 - 33 = 8, the ninth mode frame, and 47
    // gives mode 14. Code 40 is not a mode.
    if (p.code >= 41 && p.code <= 47)
        return {setMode(p.code - 33)};
    // "AT@00" also lands here; the caller handles its restart through restarts().
    return {};
}

void ZelDevice::follow(std::string_view frame) {
    // The loop includes LineCount because 0 is "LINE OFF" and the lines are 1..3.
    for (int n = 0; n <= LineCount; ++n)
        if (frame == lineMessage(n))
            state_.line = n;
    for (int n = 0; n < CommutatorCount; ++n)
        if (frame == commutatorMessage(n))
            state_.commutator = n;
    for (int n = 0; n < ModeCount; ++n)
        if (frame == modeMessage(n))
            state_.mode = n;
    for (bool on : {false, true})
        if (frame == connectMessage(on))
            state_.connected = on;
    // A level that is not a whole number leaves the state alone; "ZEL> GSM_Signal_Level = -81
    // <ZEL" sets gsmLevel to -81.
    if (auto level = between(frame, "ZEL> GSM_Signal_Level = ", " <ZEL"); level && number(*level))
        state_.gsmLevel = *number(*level);
    // Generator frames end in durations, not in " <ZEL", so the value ends at " Hz".
    if (auto hertz = between(frame, "ZEL> F1_GEN=", " Hz"); hertz && number(*hertz))
        state_.generatorHertz[0] = *number(*hertz);
    if (auto hertz = between(frame, "ZEL> F2_GEN=", " Hz"); hertz && number(*hertz))
        state_.generatorHertz[1] = *number(*hertz);
    // "ZEL> Velmo_ZEL_1.08a <ZEL" stores "1.08a"; the length is not checked.
    if (auto v = between(frame, "ZEL> Velmo_ZEL_", " <ZEL"))
        versions_.device = *v;
    if (auto v = between(frame, "ZEL> VERSION_ATMEGA = ", " <ZEL"))
        versions_.atmega = *v;
    if (auto v = between(frame, "ZEL> VERSION_HARD_ZEL = ", " <ZEL"))
        versions_.hardware = *v;
}

std::vector<std::string> ZelDevice::versionMessages() const {
    return {deviceVersionMessage(versions_.device), atmegaVersionMessage(versions_.atmega),
            hardwareVersionMessage(versions_.hardware)};
}

std::vector<std::string> ZelDevice::stateMessages() const {
    return {lineMessage(state_.line), commutatorMessage(state_.commutator), modeMessage(state_.mode),
            connectMessage(state_.connected), gsmLevelMessage(state_.gsmLevel)};
}

std::string ZelDevice::setLine(int line) {
    state_.line = line;
    return lineMessage(line);
}

std::string ZelDevice::setCommutator(int position) {
    state_.commutator = position;
    return commutatorMessage(position);
}

std::string ZelDevice::setMode(int mode) {
    state_.mode = mode;
    return modeMessage(mode);
}

std::string ZelDevice::setConnected(bool connected) {
    state_.connected = connected;
    return connectMessage(connected);
}

std::string ZelDevice::setGsmLevel(int level) {
    state_.gsmLevel = level;
    return gsmLevelMessage(level);
}

} // namespace zelsim
