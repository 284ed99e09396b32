#include "ZelDevice.h"

#include "ZelMessages.h"

#include <charconv>

namespace zelsim {

namespace {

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
    if (ec != std::errc() || end != code.data() + code.size() || code.size() != 2) {
        p.code = -1;
        return p;
    }
    if (eq != std::string_view::npos) {
        std::string_view arg = text.substr(eq + 1);
        auto [aend, aec] = std::from_chars(arg.data(), arg.data() + arg.size(), p.argument);
        p.hasArgument = aec == std::errc() && aend == arg.data() + arg.size();
    }
    return p;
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
    if (p.code == 33 && p.hasArgument && p.argument > 2) {
        state_.generatorHertz[0] = static_cast<int>(p.argument);
        return {setMode(3), generatorMessage(1, state_.generatorHertz[0], 200, 200)};
    }
    if (p.code >= 30 && p.code <= 37)
        return {setMode(p.code - 30)};
    if (p.code >= 41 && p.code <= 47)
        return {setMode(p.code - 33)};
    return {};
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
