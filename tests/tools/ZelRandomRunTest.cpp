// The random run of the device simulator: every message in a form the monitor recognises,
// every kind of message turning up, values that fit the mode, frames cut in two, and the same
// run for the same seed.
#include "RandomRun.h"
#include "ScriptFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace simtest {
namespace {

using namespace std::chrono_literals;

// The monitor's message forms, written out again here: fixed frames, then the ones that
// carry a value. A message that matches none would be ignored by the monitor.
const std::set<std::string> fixedFrames = {
    "ZEL> SIM NOT FIND OR NOT REGISTRY <ZEL",
    "ZEL> DT_HANG <ZEL",
    "ZEL> DT_HANGDTMF <ZEL",
    "ZEL> DT_HANG_Signal_Level <ZEL",
    "ZEL> SimpleReset <ZEL",
    "ZEL> I2C not enabled <ZEL",
    "ZEL> LINE OFF <ZEL",
    "ZEL> LINE 1 <ZEL",
    "ZEL> LINE 2 <ZEL",
    "ZEL> LINE 3 <ZEL",
    "ZEL> COMMUTATOR: OFF <ZEL",
    "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A+ground_and_B* <ZEL",
    "ZEL> COMMUTATOR: SELECT *B+ground_and_A* <ZEL",
    "ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL",
    "ZEL> CONNECT OFF <ZEL",
    "ZEL> CONNECT ON <ZEL",
    "ZEL> Timer_Isol_Met_Stop <ZEL",
    "ZEL> Timer_Isol_Met_Start <ZEL",
    "ZEL> Timer_Resist_Met_Stop <ZEL",
    "ZEL> Timer_Resist_Met_Start <ZEL",
    "ZEL> Timer_FindBreak_Stop <ZEL",
    "ZEL> Timer_FindBreak_Start <ZEL",
    "ZEL> Timer_U_Met_Stop <ZEL",
    "ZEL> Timer_U_Met_Start <ZEL",
    "ZEL> Timer_C_Met_Stop <ZEL",
    "ZEL> Timer_C_Met_Start <ZEL",
    "ZEL> Timer_C_Find_Stop <ZEL",
    "ZEL> Timer_C_Find_Start <ZEL",
};

// Modes in the order of their numbers 0..14.
const std::vector<std::string> modeFrames = {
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

// A message kind together with the pattern that its whole text must match.
struct ValueForm {
    std::string kind;
    std::regex pattern;
};

// A function-local static, so the regexes are compiled once, on first use.
const std::vector<ValueForm>& valueForms() {
    static const std::vector<ValueForm> forms = {
        {"device version", std::regex("ZEL> Velmo_ZEL_.{5} <ZEL")},
        {"atmega version", std::regex("ZEL> VERSION_ATMEGA = .{4} <ZEL")},
        {"hardware version", std::regex("ZEL> VERSION_HARD_ZEL = .{4} <ZEL")},
        {"dtmf", std::regex("ZEL> DTMF: [0-9*#] <ZEL")},
        {"gsm", std::regex("ZEL> GSM_Signal_Level = -?[0-9]+ <ZEL")},
        {"Ue", std::regex("ZEL> Ue > .* <ZEL")},
        {"Rx", std::regex("ZEL> Rx = [0-9]+(\\.[0-9]+)? kOm( ALARM| ATTENTION)? <ZEL")},
        {"LOOP_Rx", std::regex("ZEL> LOOP_Rx = [0-9]+(\\.[0-9]+)? kOm( ALARM| ATTENTION)? <ZEL")},
        {"U", std::regex("ZEL> U = [0-9]+(\\.[0-9]+)? V ( ?ALARM )?<ZEL")},
        {"C", std::regex("ZEL> C = [0-9]+ nF <ZEL")},
        {"Cp", std::regex("ZEL> Cp = [0-9]+ nFkm( ALARM| ATTENTION)? <ZEL")},
        {"K_ASIMM", std::regex("ZEL> K_ASIMM = -?[0-9]+ prc ((ALARM|ATTENTION) )?<ZEL")},
        {"L", std::regex("ZEL> L = -?[0-9]+ m <ZEL")},
        {"CMD_37_K_ASIMM", std::regex("ZEL> CMD_37_K_ASIMM = -?[0-9]+ prc ((ALARM|ATTENTION) )?<ZEL")},
        {"CMD_37_dRaRb", std::regex("ZEL> CMD_37_dRaRb = -?[0-9]+\\.[0-9]+ kOm <ZEL")},
        {"generator", std::regex("ZEL> F[12]_GEN=[0-9]+ Hz .{7}[0-9]+ ms .{7}[0-9]+ ms <ZEL")},
    };
    return forms;
}

// The measured values each mode shows (modes 3 and 5 drive the generators).
const std::map<int, std::set<std::string>> valuesOfMode = {
    {1, {"U"}},
    {2, {"Rx"}},
    {3, {"generator"}},
    {4, {"LOOP_Rx"}},
    {5, {"generator"}},
    {6, {"Rx"}},
    {7, {"LOOP_Rx", "CMD_37_K_ASIMM", "CMD_37_dRaRb"}},
    {8, {"C"}},
    {9, {"Cp"}},
    {10, {"K_ASIMM"}},
    {11, {"L"}},
    {12, {"L"}},
    {13, {"Rx", "L"}},
    {14, {"Rx", "L"}},
};

// The modes in which each measurement timer runs.
const std::map<std::string, std::set<int>> modesOfTimer = {
    {"U_Met", {1}},    {"Isol_Met", {2}},    {"Resist_Met", {4}},
    {"C_Met", {8, 9}}, {"C_Find", {10, 11}}, {"FindBreak", {12}},
};

// The kind of a message, or "" when the monitor would not recognise it.
std::string kindOf(const std::string& message) {
    // Fixed frames are their own kind, so each one can later be checked to have appeared.
    if (fixedFrames.count(message))
        return message;
    // Mode frames are matched by position, giving kinds "mode 0" to "mode 14".
    for (std::size_t m = 0; m < modeFrames.size(); ++m)
        if (message == modeFrames[m])
            return "mode " + std::to_string(m);
    // regex_match must cover the whole message, so extra text before or after leaves it
    // unrecognised.
    for (const auto& form : valueForms())
        if (std::regex_match(message, form.pattern))
            return form.kind;
    return "";
}

// A kind is a measurement when any mode lists it; timers, modes and versions are not.
bool isMeasurement(const std::string& kind) {
    for (const auto& [mode, kinds] : valuesOfMode)
        if (kinds.count(kind))
            return true;
    return false;
}

// "ZEL> Timer_U_Met_Start <ZEL" -> "U_Met"
std::string timerName(const std::string& message) {
    // For "Timer_U_Met_Start" the name starts six characters after "Timer_" and ends before the
    // last underscore, the one that precedes Start or Stop. The result is "U_Met".
    auto from = message.find("Timer_") + 6;
    return message.substr(from, message.rfind('_') - from);
}

TEST(ZelRandomRun, SendsOnlyRecognisedMessagesOfEveryKindFittingTheMode) {
    zelsim::ZelDevice device;
    // The first value is the seed, as the seed test shows. The run is driven for 3000 events.
    zelsim::RandomRun run(device, {11, 1000ms, 150ms, 15});
    std::set<std::string> seen;
    // mode starts at 0, which valuesOfMode does not list, so a measurement sent before any mode
    // message fails the check.
    int mode = 0, alarms = 0, attentions = 0;
    for (int event = 0; event < 3000; ++event) {
        for (const auto& message : run.nextEvent()) {
            std::string kind = kindOf(message);
            ASSERT_FALSE(kind.empty()) << "not a message the monitor knows: " << message;
            seen.insert(kind);
            // Alarm and attention flags are counted only to show that each occurs at least once.
            alarms += message.find(" ALARM") != std::string::npos;
            attentions += message.find(" ATTENTION") != std::string::npos;
            // rfind at position 0 tests whether the kind starts with "mode ". The number after
            // that prefix becomes the current mode.
            if (kind.rfind("mode ", 0) == 0)
                mode = std::stoi(kind.substr(5));
            if (isMeasurement(kind)) {
                ASSERT_TRUE(valuesOfMode.count(mode) && valuesOfMode.at(mode).count(kind))
                    << message << " sent in mode " << mode;
            }
            if (message.find("Timer_") != std::string::npos) {
                // A timer message must come in a mode where that timer runs. at() throws for a
                // timer name missing from modesOfTimer.
                ASSERT_TRUE(modesOfTimer.at(timerName(message)).count(mode)) << message << " sent in mode " << mode;
            }
        }
    }
    // After the run, every fixed frame, every mode and every value form must have appeared at
    // least once.
    for (const auto& message : fixedFrames)
        EXPECT_TRUE(seen.count(message)) << "never sent: " << message;
    for (std::size_t m = 0; m < modeFrames.size(); ++m)
        EXPECT_TRUE(seen.count("mode " + std::to_string(m))) << "mode " << m << " never sent";
    for (const auto& form : valueForms())
        EXPECT_TRUE(seen.count(form.kind)) << "never sent: " << form.kind;
    EXPECT_GT(alarms, 0);
    EXPECT_GT(attentions, 0);
}

TEST(ZelRandomRun, SameSeedSameRunOtherSeedOtherRun) {
    // Each call builds a fresh device and run, so two runs share no state. Each collects the
    // messages of 200 events.
    auto events = [](unsigned seed) {
        zelsim::ZelDevice device;
        zelsim::RandomRun run(device, {seed, 1000ms, 150ms, 15});
        std::vector<std::string> all;
        for (int i = 0; i < 200; ++i)
            for (auto& m : run.nextEvent())
                all.push_back(std::move(m));
        return all;
    };
    EXPECT_EQ(events(5), events(5));
    // A different seed must change the sequence somewhere within those 200 events.
    EXPECT_NE(events(5), events(6));
}

TEST(ZelRandomRun, PiecesAreMessagesWithCrLfSomeCutInTwo) {
    zelsim::ZelDevice device;
    // Here the interval is 700 ms and the split delay is 120 ms; these are the two values the
    // delays below are checked against.
    zelsim::RandomRun run(device, {3, 700ms, 120ms, 15});
    std::string stream;
    int cut = 0;
    bool midMessage = false;
    for (int i = 0; i < 2000; ++i) {
        auto piece = run.next();
        ASSERT_TRUE(piece.has_value());
        if (midMessage) {
            EXPECT_EQ(piece->delay, 120ms) << "the second half follows after the split delay";
            ++cut;
        } else if (i >= 8) { // after the start-up report each event waits an interval
            EXPECT_EQ(piece->delay, 700ms);
        }
        stream += piece->bytes;
        // A piece that does not end with CRLF leaves a message open, so the next piece must be its
        // second half.
        midMessage = !piece->bytes.ends_with("\r\n");
    }
    // Over 2000 pieces, more than a hundred must be second halves.
    EXPECT_GT(cut, 100);
    // The pieces are joined and split again at each CRLF, so every message that was cut in two
    // must read back whole. Text after the last CRLF is not checked.
    for (std::size_t at = 0, end; (end = stream.find("\r\n", at)) != std::string::npos; at = end + 2)
        ASSERT_FALSE(kindOf(stream.substr(at, end - at)).empty()) << stream.substr(at, end - at);
}

TEST(ZelDemoScript, HoldsOnlyMessagesTheMonitorKnows) {
    // The path is built from the VZ_SOURCE_DIR macro, so the test reads the demo script from the
    // source tree.
    std::ifstream file(std::string(VZ_SOURCE_DIR) + "/tools/zel-sim/zel-sim-demo.zs");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<zelsim::Piece> pieces;
    std::string error;
    // The script must parse into pieces; otherwise the parser's error text is shown.
    ASSERT_TRUE(zelsim::parseScript(text.str(), pieces, error)) << error;
    std::string stream;
    for (const auto& p : pieces)
        stream += p.bytes;
    int messages = 0;
    // Messages are counted at each CRLF. The script must hold more than thirty, and each must be
    // recognised.
    for (std::size_t at = 0, end; (end = stream.find("\r\n", at)) != std::string::npos; at = end + 2, ++messages)
        EXPECT_FALSE(kindOf(stream.substr(at, end - at)).empty()) << stream.substr(at, end - at);
    EXPECT_GT(messages, 30);
}

} // namespace
} // namespace simtest
