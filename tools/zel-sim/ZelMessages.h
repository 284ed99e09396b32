// The texts of the messages the line-test device writes into its log, each a whole frame from
// "ZEL>" to "<ZEL". Numbers and qualifiers are put in exactly where the monitor reads them.
#pragma once

#include <string>
#include <string_view>

namespace zelsim {

constexpr int LineCount = 3;       // lines 1..3, 0 = no line
constexpr int CommutatorCount = 8; // positions 0..7
constexpr int ModeCount = 15;      // modes 0..14

std::string lineMessage(int line);
std::string commutatorMessage(int position);
std::string modeMessage(int mode);
std::string connectMessage(bool connected);

enum class MeasureTimer { Insulation, Resistance, FindBreak, Voltage, Capacitance, CapacitanceFind };
std::string timerMessage(MeasureTimer timer, bool start);

std::string deviceVersionMessage(std::string_view version);   // 5 characters, e.g. "1.08a"
std::string atmegaVersionMessage(std::string_view version);   // 4 characters, e.g. "2.15"
std::string hardwareVersionMessage(std::string_view version); // 4 characters

enum class Notice { SimNotRegistered, Hang, HangDtmf, HangSignalLevel, SimpleReset, I2cNotEnabled };
std::string noticeMessage(Notice notice);
std::string dangerousVoltageMessage(int volts);
std::string dtmfMessage(char digit);
std::string gsmLevelMessage(int level);

// Measured values. The qualifier is "", "ALARM" or "ATTENTION".
enum class Quantity {
    Insulation,          // Rx, kOhm
    Loop,                // LOOP_Rx, kOhm
    Voltage,             // U, V
    Capacitance,         // C, nF
    LineCapacitance,     // Cp, nF/km
    Asymmetry,           // K_ASIMM, percent
    BreakDistance,       // L, m
    LoopAsymmetry,       // CMD_37_K_ASIMM, percent
    ResistanceDifference // CMD_37_dRaRb, kOhm
};
std::string valueMessage(Quantity quantity, std::string_view value, std::string_view qualifier = {});

// Generator 1 or 2: frequency in Hz, tone and pause durations in ms.
std::string generatorMessage(int generator, int hertz, int toneMs, int pauseMs);

} // namespace zelsim
