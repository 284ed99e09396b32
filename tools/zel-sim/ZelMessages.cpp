/*
 * Builds each log frame by wrapping a body in "ZEL> " and " <ZEL", and takes fixed texts from
 * tables indexed by an enum or a number. Mode frames are stored whole because two of them lack the
 * blank before the close. ZelDevice::follow compares the log's frames against these same
 * functions, so changing a text here changes what the simulated state recognises.
 */
#include "ZelMessages.h"

#include <array>

namespace zelsim {

namespace {

constexpr std::string_view Open = "ZEL> ";
constexpr std::string_view Close = " <ZEL";

std::string frame(std::string_view body) {
    std::string out(Open);
    out += body;
    out += Close;
    return out;
}

// Indexed by switch position 0..7. commutatorMessage uses at(), so any other position throws
// std::out_of_range.
constexpr std::array<std::string_view, CommutatorCount> commutatorNames = {
    "OFF",
    "SELECT *A_and_B*",
    "SELECT *A_and_ground*",
    "SELECT *B_and_ground*",
    "SELECT *A+B_and_ground*",
    "SELECT *A+ground_and_B*",
    "SELECT *B+ground_and_A*",
    "SELECT *short circuit A+B+ground*",
};

// Two modes end without a blank before the closing tag; the monitor expects them so.
constexpr std::array<std::string_view, ModeCount> modeFrames = {
    "ZEL> MODE EXTERNAL DEVICE <ZEL",
    "ZEL> MODE METER VOLTAGE <ZEL",
    "ZEL> MODE METER INSULATION RESISTANCE <ZEL",
    "ZEL> MODE GENERATOR ON <ZEL",
    "ZEL> MODE METER RESISTANCE <ZEL",
    "ZEL> MODE FIND BREAK <ZEL",
    "ZEL> MODE CMD_36 <ZEL",
    "ZEL> MODE CMD_37 <ZEL",
    "ZEL> MODE METER C <ZEL",
    "ZEL> MODE METER C_L <ZEL",
    "ZEL> MODE METER K_ASSIM FIND<ZEL",
    "ZEL> MODE METER DISTANCE FIND<ZEL",
    "ZEL> MODE CMD_45 <ZEL",
    "ZEL> MODE CMD_46 <ZEL",
    "ZEL> MODE CMD_47 <ZEL",
};

struct ValueForm {
    std::string_view prefix;
    std::string_view unit; // the end marker the monitor looks for
};

// The order must match the Quantity enumerators, because valueMessage indexes by the enum's value
// without a bounds check: Quantity::Voltage (2) gives "U = " and " V".
constexpr std::array<ValueForm, 9> valueForms = {{
    {"Rx = ", " kOm"},
    {"LOOP_Rx = ", " kOm"},
    {"U = ", " V"},
    {"C = ", " nF"},
    {"Cp = ", " nFkm"},
    {"K_ASIMM = ", " prc"},
    {"L = ", " m"},
    {"CMD_37_K_ASIMM = ", " prc"},
    {"CMD_37_dRaRb = ", " kOm"},
}};

} // namespace

std::string lineMessage(int line) {
    return frame(line == 0 ? "LINE OFF" : "LINE " + std::to_string(line));
}

std::string commutatorMessage(int position) {
    return frame("COMMUTATOR: " + std::string(commutatorNames.at(static_cast<std::size_t>(position))));
}

std::string modeMessage(int mode) {
    // Mode 3 gives the generator-on frame; a mode outside 0..14 throws from at().
    return std::string(modeFrames.at(static_cast<std::size_t>(mode)));
}

std::string connectMessage(bool connected) {
    return frame(connected ? "CONNECT ON" : "CONNECT OFF");
}

std::string timerMessage(MeasureTimer timer, bool start) {
    // The order follows MeasureTimer; the index is not checked.
    static constexpr std::array<std::string_view, 6> names = {"Timer_Isol_Met", "Timer_Resist_Met", "Timer_FindBreak",
                                                              "Timer_U_Met",    "Timer_C_Met",      "Timer_C_Find"};
    // For example, Voltage with start true gives "ZEL> Timer_U_Met_Start <ZEL".
    return frame(std::string(names[static_cast<std::size_t>(timer)]) + (start ? "_Start" : "_Stop"));
}

std::string deviceVersionMessage(std::string_view version) {
    return frame("Velmo_ZEL_" + std::string(version));
}

std::string atmegaVersionMessage(std::string_view version) {
    return frame("VERSION_ATMEGA = " + std::string(version));
}

std::string hardwareVersionMessage(std::string_view version) {
    return frame("VERSION_HARD_ZEL = " + std::string(version));
}

std::string noticeMessage(Notice notice) {
    static constexpr std::array<std::string_view, 6> texts = {
        "SIM NOT FIND OR NOT REGISTRY", "DT_HANG",     "DT_HANGDTMF",
        "DT_HANG_Signal_Level",         "SimpleReset", "I2C not enabled"};
    return frame(texts[static_cast<std::size_t>(notice)]);
}

std::string dangerousVoltageMessage(int volts) {
    return frame("Ue > " + std::to_string(volts) + " V");
}

std::string dtmfMessage(char digit) {
    return frame("DTMF: " + std::string(1, digit));
}

std::string gsmLevelMessage(int level) {
    return frame("GSM_Signal_Level = " + std::to_string(level));
}

std::string valueMessage(Quantity quantity, std::string_view value, std::string_view qualifier) {
    const auto& form = valueForms[static_cast<std::size_t>(quantity)];
    std::string body(form.prefix);
    body += value;
    body += form.unit;
    // An empty qualifier adds nothing; Insulation, "12.5" and "ALARM" give "ZEL> Rx = 12.5 kOm
    // ALARM <ZEL".
    if (!qualifier.empty()) {
        body += ' ';
        body += qualifier;
    }
    return frame(body);
}

// For example, (1, 1020, 200, 200) gives "ZEL> F1_GEN=1020 Hz TIME = 200 ms PAUSE= 200 ms <ZEL".
std::string generatorMessage(int generator, int hertz, int toneMs, int pauseMs) {
    // After the frequency come two seven-character labels, each followed by a duration.
    return frame("F" + std::to_string(generator) + "_GEN=" + std::to_string(hertz) +
                 " Hz TIME = " + std::to_string(toneMs) + " ms PAUSE= " + std::to_string(pauseMs) + " ms");
}

} // namespace zelsim
