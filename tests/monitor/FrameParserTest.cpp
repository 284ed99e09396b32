// The device's message rows, one table row per message, applied to single frames.
#include <gtest/gtest.h>

#include <functional>

#include "monitor/FrameParser.h"
#include "tests/monitor/RecordingSink.h"

namespace monitor {
namespace {

using test::RecordingSink;

// No-data markers, as DeviceState starts with.
constexpr float NoReal = -9999999.0f;
constexpr int NoInt = -9999999;

// Wraps one ApplyFrame call, passing state, blinks and sink together. ok keeps only the last
// call's result, and apply returns *this so calls can chain.
struct Applied {
    DeviceState state;
    LampBlinks blinks;
    RecordingSink sink;
    bool ok = true;

    // Copies the start state, so each test begins from busyState or the defaults.
    explicit Applied(const DeviceState& start = {}) : state(start) {}
    Applied& apply(std::string frame) {
        ok = ApplyFrame(frame, {state, blinks, sink});
        return *this;
    }
};

// A state where every field differs from what any row sets, so a row that does nothing fails.
DeviceState busyState() {
    // Values such as 1.5 with status 1 are also what the stop rows must leave untouched.
    DeviceState s;
    s.Line = 9;
    s.Commutator = 9;
    s.Mode = 99;
    s.GsmConnected = false;
    s.Resistance = 1.5f;
    s.ResistanceStatus = 1;
    s.Voltage = 2.5f;
    s.VoltageStatus = 1;
    s.ResistanceDifference = 3.5f;
    s.Capacitance = 4;
    s.LineCapacitance = 5;
    s.LineCapacitanceStatus = 1;
    s.Asymmetry = 6;
    s.AsymmetryStatus = 1;
    s.BreakDistance = 7;
    return s;
}

// ---- rows that set Line, Commutator, Mode ----

struct IntRow {
    // The frame must equal the message exactly. field points to the int member the row sets, and
    // expected is the value it should receive.
    const char* frame;
    int DeviceState::*field;
    int expected;
};

class PositionRows : public ::testing::TestWithParam<IntRow> {};

// Reads the member through the pointer. Position rows write nothing to the memo.
TEST_P(PositionRows, SetTheirFieldWhenTheFrameIsExactlyTheMessage) {
    const IntRow& row = GetParam();
    Applied a(busyState());
    a.apply(row.frame);
    EXPECT_EQ(a.state.*row.field, row.expected);
    EXPECT_TRUE(a.sink.memo.empty());
}

// A trailing space makes the frame differ from the message, so the field keeps its busyState
// value.
TEST_P(PositionRows, IgnoreTheMessageWithTextAround) {
    const IntRow& row = GetParam();
    Applied a(busyState());
    a.apply(std::string(row.frame) + " ");
    EXPECT_EQ(a.state.*row.field, busyState().*row.field);
}

using S = DeviceState;
// LINE OFF gives 0, the commutator selections give 0 to 7 and the modes 0 to 14, in table order.
// Some mode messages lack the space before "<ZEL", and the frame must match that spacing.
INSTANTIATE_TEST_SUITE_P(
    MessageTable, PositionRows,
    ::testing::Values(
        IntRow{"ZEL> LINE OFF <ZEL", &S::Line, 0}, IntRow{"ZEL> LINE 1 <ZEL", &S::Line, 1},
        IntRow{"ZEL> LINE 2 <ZEL", &S::Line, 2}, IntRow{"ZEL> LINE 3 <ZEL", &S::Line, 3},
        IntRow{"ZEL> COMMUTATOR: OFF <ZEL", &S::Commutator, 0},
        IntRow{"ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL", &S::Commutator, 1},
        IntRow{"ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL", &S::Commutator, 2},
        IntRow{"ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL", &S::Commutator, 3},
        IntRow{"ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL", &S::Commutator, 4},
        IntRow{"ZEL> COMMUTATOR: SELECT *A+ground_and_B* <ZEL", &S::Commutator, 5},
        IntRow{"ZEL> COMMUTATOR: SELECT *B+ground_and_A* <ZEL", &S::Commutator, 6},
        IntRow{"ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL", &S::Commutator, 7},
        IntRow{"ZEL> MODE EXTERNAL DEVICE <ZEL", &S::Mode, 0}, IntRow{"ZEL> MODE METER VOLTAGE <ZEL", &S::Mode, 1},
        IntRow{"ZEL> MODE METER INSULATION RESISTANCE <ZEL", &S::Mode, 2},
        IntRow{"ZEL> MODE GENERATOR ON <ZEL", &S::Mode, 3}, IntRow{"ZEL> MODE METER RESISTANCE <ZEL", &S::Mode, 4},
        IntRow{"ZEL> MODE FIND BREAK <ZEL", &S::Mode, 5}, IntRow{"ZEL> MODE CMD_36 <ZEL", &S::Mode, 6},
        IntRow{"ZEL> MODE CMD_37 <ZEL", &S::Mode, 7}, IntRow{"ZEL> MODE METER C <ZEL", &S::Mode, 8},
        IntRow{"ZEL> MODE METER C_L <ZEL", &S::Mode, 9}, IntRow{"ZEL> MODE METER K_ASSIM FIND<ZEL", &S::Mode, 10},
        IntRow{"ZEL> MODE METER DISTANCE FIND<ZEL", &S::Mode, 11}, IntRow{"ZEL> MODE CMD_45 <ZEL", &S::Mode, 12},
        IntRow{"ZEL> MODE CMD_46 <ZEL", &S::Mode, 13}, IntRow{"ZEL> MODE CMD_47 <ZEL", &S::Mode, 14}));

// K_ASSIM FIND expects no space before "<ZEL" and C_L expects one. Swapping them leaves Mode at
// 99.
TEST(ModeRows, NeedTheirExactSpacingBeforeTheClosingTag) {
    Applied a(busyState());
    a.apply("ZEL> MODE METER K_ASSIM FIND <ZEL");
    EXPECT_EQ(a.state.Mode, 99);
    a.apply("ZEL> MODE METER C_L<ZEL");
    EXPECT_EQ(a.state.Mode, 99);
}

// ---- notices for the memo ----

struct MemoRow {
    // The lines expected in the memo, in order; empty means none.
    const char* frame;
    std::vector<std::string> lines;
};

class MemoRows : public ::testing::TestWithParam<MemoRow> {};

TEST_P(MemoRows, AddTheirLineToTheMemo) {
    Applied a;
    a.apply(GetParam().frame);
    EXPECT_EQ(a.sink.memo, GetParam().lines);
}

// Most notices add the text between "ZEL>" and " <ZEL", keeping its leading space. "I2C not
// enabled" adds the whole frame. DTMF skips the one character after "DTMF:" and adds the rest,
// which can be empty. Two spaces before "<ZEL" make the frame unknown, so no line is added.
INSTANTIATE_TEST_SUITE_P(
    MessageTable, MemoRows,
    ::testing::Values(MemoRow{"ZEL> SIM NOT FIND OR NOT REGISTRY <ZEL", {" SIM NOT FIND OR NOT REGISTRY"}},
                      MemoRow{"ZEL> DT_HANG <ZEL", {" DT_HANG"}}, MemoRow{"ZEL> DT_HANGDTMF <ZEL", {" DT_HANGDTMF"}},
                      MemoRow{"ZEL> DT_HANG_Signal_Level <ZEL", {" DT_HANG_Signal_Level"}},
                      MemoRow{"ZEL> SimpleReset <ZEL", {" SimpleReset"}},
                      MemoRow{"ZEL> I2C not enabled <ZEL", {"ZEL> I2C not enabled <ZEL"}},
                      MemoRow{"ZEL> DTMF: 123A <ZEL", {"123A"}},
                      // The character after "DTMF:" is skipped whatever it is.
                      MemoRow{"ZEL> DTMF:X5 <ZEL", {"5"}}, MemoRow{"ZEL> DTMF: <ZEL", {""}},
                      MemoRow{"ZEL> SimpleReset  <ZEL", {}}));

// ---- connection and measurement timers ----

TEST(ConnectionRows, SwitchTheGsmConnection) {
    // CONNECT ON sets GsmConnected and CONNECT OFF clears it.
    Applied a;
    a.apply("ZEL> CONNECT ON <ZEL");
    EXPECT_TRUE(a.state.GsmConnected);
    a.apply("ZEL> CONNECT OFF <ZEL");
    EXPECT_FALSE(a.state.GsmConnected);
}

struct TimerRow {
    const char* start;
    const char* stop;
    bool DeviceState::*flag; // nullptr: the row has no flag
};

class TimerRows : public ::testing::TestWithParam<TimerRow> {};

// Any start row resets seven values to no data, three statuses to -3 and VoltageStatus to 0. These
// are the values ResetMeasurementsAndRunning leaves, and then the row's flag is set. FindBreak has
// no flag and only resets.
TEST_P(TimerRows, StartSetsTheFlagAndResetsTheMeasurements) {
    Applied a(busyState());
    a.apply(GetParam().start);
    if (GetParam().flag) {
        EXPECT_TRUE(a.state.*GetParam().flag);
    }
    EXPECT_EQ(a.state.Resistance, NoReal);
    EXPECT_EQ(a.state.Voltage, NoReal);
    EXPECT_EQ(a.state.ResistanceDifference, NoReal);
    EXPECT_EQ(a.state.Capacitance, NoInt);
    EXPECT_EQ(a.state.LineCapacitance, NoInt);
    EXPECT_EQ(a.state.Asymmetry, NoInt);
    EXPECT_EQ(a.state.BreakDistance, NoInt);
    EXPECT_EQ(a.state.ResistanceStatus, -3);
    EXPECT_EQ(a.state.LineCapacitanceStatus, -3);
    EXPECT_EQ(a.state.AsymmetryStatus, -3);
    EXPECT_EQ(a.state.VoltageStatus, 0);
}

// Stop rows clear only their flag; Resistance 1.5 and status 1 from busyState survive.
TEST_P(TimerRows, StopClearsOnlyTheFlag) {
    DeviceState start = busyState();
    if (GetParam().flag)
        start.*GetParam().flag = true;
    Applied a(start);
    a.apply(GetParam().stop);
    if (GetParam().flag) {
        EXPECT_FALSE(a.state.*GetParam().flag);
    }
    EXPECT_EQ(a.state.Resistance, 1.5f);
    EXPECT_EQ(a.state.ResistanceStatus, 1);
}

INSTANTIATE_TEST_SUITE_P(
    MessageTable, TimerRows,
    ::testing::Values(
        TimerRow{"ZEL> Timer_Isol_Met_Start <ZEL", "ZEL> Timer_Isol_Met_Stop <ZEL", &S::InsulationRunning},
        TimerRow{"ZEL> Timer_Resist_Met_Start <ZEL", "ZEL> Timer_Resist_Met_Stop <ZEL", &S::ResistanceRunning},
        TimerRow{"ZEL> Timer_FindBreak_Start <ZEL", "ZEL> Timer_FindBreak_Stop <ZEL", nullptr},
        TimerRow{"ZEL> Timer_U_Met_Start <ZEL", "ZEL> Timer_U_Met_Stop <ZEL", &S::VoltageRunning},
        TimerRow{"ZEL> Timer_C_Met_Start <ZEL", "ZEL> Timer_C_Met_Stop <ZEL", &S::CapacitanceRunning},
        TimerRow{"ZEL> Timer_C_Find_Start <ZEL", "ZEL> Timer_C_Find_Stop <ZEL", &S::CapacitanceFindRunning}));

// ---- invalidating rows ----

void expectSixValuesNoData(const DeviceState& s) {
    // Checks six values but not Voltage, which the invalidating rows keep.
    EXPECT_EQ(s.Resistance, NoReal);
    EXPECT_EQ(s.ResistanceDifference, NoReal);
    EXPECT_EQ(s.Capacitance, NoInt);
    EXPECT_EQ(s.LineCapacitance, NoInt);
    EXPECT_EQ(s.Asymmetry, NoInt);
    EXPECT_EQ(s.BreakDistance, NoInt);
}

// Sets the three statuses to 0 and the six values to no data, leaving Voltage 2.5 and its status
// 1.
TEST(InvalidatingRows, I2cNotEnabledClearsStatusesAndValuesButNotTheVoltage) {
    Applied a(busyState());
    a.apply("ZEL> I2C not enabled <ZEL");
    expectSixValuesNoData(a.state);
    EXPECT_EQ(a.state.ResistanceStatus, 0);
    EXPECT_EQ(a.state.LineCapacitanceStatus, 0);
    EXPECT_EQ(a.state.AsymmetryStatus, 0);
    EXPECT_EQ(a.state.Voltage, 2.5f);
    EXPECT_EQ(a.state.VoltageStatus, 1);
}

// The three statuses become -2, which the panel shows as "ОПАСНОЕ НАПРЯЖЕНИЕ!".
TEST(InvalidatingRows, DangerousVoltageAnywhereInTheFrameMarksTheStatuses) {
    Applied a(busyState());
    a.apply("ZEL> Ue > 60 V <ZEL");
    expectSixValuesNoData(a.state);
    EXPECT_EQ(a.state.ResistanceStatus, -2);
    EXPECT_EQ(a.state.LineCapacitanceStatus, -2);
    EXPECT_EQ(a.state.AsymmetryStatus, -2);
    EXPECT_EQ(a.state.Voltage, 2.5f);
    EXPECT_EQ(a.state.VoltageStatus, 1);
}

// ---- value rows ----

struct ValueCase {
    const char* frame;
    // Reads the field as double, so one column serves both float and int fields.
    std::function<double(const DeviceState&)> value;
    double expected;
    // An empty function marks a row with no status to check.
    std::function<int(const DeviceState&)> status; // empty: the row has no status
    int expectedStatus;
};

class ValueRows : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueRows, SetValueAndJudgement) {
    const ValueCase& c = GetParam();
    Applied a(busyState());
    a.apply(c.frame);
    // EXPECT_FLOAT_EQ compares as float, so a float field holding 230.4 matches the table's double
    // 230.4.
    EXPECT_FLOAT_EQ(c.value(a.state), c.expected);
    if (c.status) {
        EXPECT_EQ(c.status(a.state), c.expectedStatus);
    }
}

const auto Res = [](const S& s) { return double(s.Resistance); };
const auto ResSt = [](const S& s) { return s.ResistanceStatus; };
const auto Volt = [](const S& s) { return double(s.Voltage); };
const auto VoltSt = [](const S& s) { return s.VoltageStatus; };
const auto Cap = [](const S& s) { return double(s.Capacitance); };
const auto LCap = [](const S& s) { return double(s.LineCapacitance); };
const auto LCapSt = [](const S& s) { return s.LineCapacitanceStatus; };
const auto Asym = [](const S& s) { return double(s.Asymmetry); };
const auto AsymSt = [](const S& s) { return s.AsymmetryStatus; };
const auto Dist = [](const S& s) { return double(s.BreakDistance); };
const auto Diff = [](const S& s) { return double(s.ResistanceDifference); };

// ALARM wins over ATTENTION in either order (-1), ATTENTION alone gives 2, and neither gives 1. An
// unparsable number, such as a comma or nothing, gives no data and status 0. Without " kOm" only
// the status changes, and the value stays at busyState's 1.5. The voltage ignores ATTENTION. C
// accepts integers only, so 4.7 gives no data. Cp accepts -3, and K_ASIMM keeps -999 as read.
// dRaRb accepts a sign and an exponent: +1e3 gives 1000.
INSTANTIATE_TEST_SUITE_P(ValueTable, ValueRows,
                         ::testing::Values(ValueCase{"ZEL> Rx = 1520.5 kOm ATTENTION <ZEL", Res, 1520.5, ResSt, 2},
                                           ValueCase{"ZEL> Rx = 0.35 kOm <ZEL", Res, 0.35, ResSt, 1},
                                           ValueCase{"ZEL> Rx = 12 kOm ALARM ATTENTION <ZEL", Res, 12, ResSt, -1},
                                           ValueCase{"ZEL> Rx = 12 kOm ATTENTION ALARM <ZEL", Res, 12, ResSt, -1},
                                           ValueCase{"ZEL> LOOP_Rx = 0.8 kOm ALARM <ZEL", Res, 0.8, ResSt, -1},
                                           ValueCase{"ZEL> Rx = 1,5 kOm <ZEL", Res, NoReal, ResSt, 0},
                                           ValueCase{"ZEL> Rx = kOm <ZEL", Res, NoReal, ResSt, 0},
                                           // Without its end marker only the judgement changes.
                                           ValueCase{"ZEL> Rx = 12 ATTENTION <ZEL", Res, 1.5, ResSt, 2},
                                           ValueCase{"ZEL> U = 230.4 V <ZEL", Volt, 230.4, VoltSt, 1},
                                           ValueCase{"ZEL> U = 12,5 V <ZEL", Volt, NoReal, VoltSt, 0},
                                           ValueCase{"ZEL> U = 60 V ALARM <ZEL", Volt, 60, VoltSt, -1},
                                           // The voltage knows no "ATTENTION".
                                           ValueCase{"ZEL> U = 60 V ATTENTION <ZEL", Volt, 60, VoltSt, 1},
                                           ValueCase{"ZEL> C = 47 nF <ZEL", Cap, 47, nullptr, 0},
                                           ValueCase{"ZEL> C = 4.7 nF <ZEL", Cap, NoInt, nullptr, 0},
                                           ValueCase{"ZEL> Cp = 52 nFkm ATTENTION <ZEL", LCap, 52, LCapSt, 2},
                                           ValueCase{"ZEL> Cp = -3 nFkm <ZEL", LCap, -3, LCapSt, 1},
                                           ValueCase{"ZEL> K_ASIMM = 5 prc <ZEL", Asym, 5, AsymSt, 1},
                                           ValueCase{"ZEL> K_ASIMM = -999 prc ALARM <ZEL", Asym, -999, AsymSt, -1},
                                           ValueCase{"ZEL> CMD_37_K_ASIMM = 5 prc <ZEL", Asym, 5, AsymSt, 1},
                                           ValueCase{"ZEL> CMD_37_K_ASIMM = x prc ATTENTION <ZEL", Asym, NoInt, AsymSt,
                                                     0},
                                           ValueCase{"ZEL> L = 1250 m <ZEL", Dist, 1250, nullptr, 0},
                                           ValueCase{"ZEL> CMD_37_dRaRb = -0.25 kOm <ZEL", Diff, -0.25, nullptr, 0},
                                           ValueCase{"ZEL> CMD_37_dRaRb = +1e3 kOm <ZEL", Diff, 1000, nullptr, 0}));

TEST(ValueRows, AsymmetryPrefixesDoNotMatchEachOther) {
    // "ZEL> K_ASIMM = " is not inside "ZEL> CMD_37_K_ASIMM = " (the space before K differs).
    Applied a(busyState());
    // The CMD_37 row alone sets the value 8 and status 1.
    a.apply("ZEL> CMD_37_K_ASIMM = 8 prc <ZEL");
    EXPECT_EQ(a.state.Asymmetry, 8);
    EXPECT_EQ(a.state.AsymmetryStatus, 1);
}

// ---- versions, generator captions, GSM level ----

TEST(VersionRows, TakeFiveCharactersOrWhatThereIs) {
    // The device version takes five characters after "Velmo_ZEL_", giving "1.08a". ATMEGA gets a V
    // prefix and HARD an H prefix. With no space, the five characters run into the tag, so "7<ZEL"
    // gives "H7<ZE". Each version row calls the sink once, three calls in all.
    Applied a;
    a.apply("ZEL> Velmo_ZEL_1.08a build <ZEL");
    EXPECT_EQ(a.state.DeviceVersion, "1.08a");
    a.apply("ZEL> VERSION_ATMEGA = 2.15 <ZEL");
    EXPECT_EQ(a.state.AtmegaVersion, "V2.15");
    a.apply("ZEL> VERSION_HARD_ZEL = 7<ZEL");
    EXPECT_EQ(a.state.HardVersion, "H7<ZE");
    EXPECT_EQ(a.sink.versionCalls, 3);
}

TEST(GeneratorRows, ShowTheThreeValuesAsReceived) {
    Applied a;
    // The generator number comes from the F1 or F2 prefix. The space after "F2_GEN=" is not kept,
    // so " 2188" gives "2188".
    a.apply("ZEL> F1_GEN=1020 Hz T_Gen1=200 ms P_Gen1=150 ms <ZEL");
    a.apply("ZEL> F2_GEN= 2188 Hz T_Gen2=20 ms P_Gen2=0.5 ms <ZEL");
    const std::vector<test::GeneratorCall> expected{{1, "1020", "200", "150"}, {2, "2188", "20", "0.5"}};
    EXPECT_EQ(a.sink.generators, expected);
}

TEST(GeneratorRows, GiveEmptyValuesForMissingMarkers) {
    Applied a;
    // With the later markers missing, all three values come out empty, even the frequency that is
    // present.
    a.apply("ZEL> F1_GEN=1020 <ZEL");
    ASSERT_EQ(a.sink.generators.size(), 1u);
    EXPECT_EQ(a.sink.generators[0], (test::GeneratorCall{1, "", "", ""}));
}

struct GsmCase {
    const char* frame;
    // The bitmap name expected in the sink.
    const char* picture; // nullptr: nothing changes
    Colour first, second;
    int half;
};

class GsmRows : public ::testing::TestWithParam<GsmCase> {};

// The lamp is preset to Aqua with half period 7, so a row that leaves it alone is detected. A
// valid level sets the picture, both colours and the half period, and restarts firstTick at 0.
TEST_P(GsmRows, ClassifyTheLevel) {
    const GsmCase& c = GetParam();
    Applied a;
    a.blinks.level.setColours(Colour::Aqua, Colour::Aqua);
    a.blinks.level.setRhythm(0, 7);
    a.apply(c.frame);
    if (!c.picture) {
        EXPECT_TRUE(a.sink.pictures.empty());
        EXPECT_EQ(a.blinks.level.firstColour, Colour::Aqua);
        EXPECT_EQ(a.blinks.level.halfPeriod, 7);
        return;
    }
    EXPECT_EQ(a.sink.pictures, std::vector<std::string>{c.picture});
    EXPECT_EQ(a.blinks.level.firstColour, c.first);
    EXPECT_EQ(a.blinks.level.secondColour, c.second);
    EXPECT_EQ(a.blinks.level.halfPeriod, c.half);
    EXPECT_EQ(a.blinks.level.firstTick, 0);
}

using C = Colour;
// 85 gives "no" in steady Black, and -113 gives steady Red. Levels -111 to -60 blink Lime and
// Black with half period 3. Levels -59 to -1 give steady Lime. -112, -114, 0, 84 and a non-number
// change nothing.
INSTANTIATE_TEST_SUITE_P(
    GsmLevel, GsmRows,
    ::testing::Values(GsmCase{"ZEL> GSM_Signal_Level = 85 <ZEL", "GSMlevel_no.bmp", C::Black, C::Black, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -113 <ZEL", "GSMlevel_113dB.bmp", C::Red, C::Red, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -111 <ZEL", "GSMlevel_60dB.bmp", C::Lime, C::Black, 3},
                      GsmCase{"ZEL> GSM_Signal_Level = -60 <ZEL", "GSMlevel_60dB.bmp", C::Lime, C::Black, 3},
                      GsmCase{"ZEL> GSM_Signal_Level = -59 <ZEL", "GSMlevel_50dB.bmp", C::Lime, C::Lime, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -1 <ZEL", "GSMlevel_50dB.bmp", C::Lime, C::Lime, 0},
                      // Without the space before the closing tag the last digit is cut off: -75 reads -7.
                      GsmCase{"ZEL> GSM_Signal_Level = -75<ZEL", "GSMlevel_50dB.bmp", C::Lime, C::Lime, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -112 <ZEL", nullptr, C::Black, C::Black, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -114 <ZEL", nullptr, C::Black, C::Black, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = 0 <ZEL", nullptr, C::Black, C::Black, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = 84 <ZEL", nullptr, C::Black, C::Black, 0},
                      GsmCase{"ZEL> GSM_Signal_Level = -7x <ZEL", nullptr, C::Black, C::Black, 0}));

// A picture that fails to load makes ApplyFrame return false. The level lamp keeps its start
// colour, Black.
TEST(GsmRows, APictureThatDoesNotLoadReportsFailureAndKeepsTheLamp) {
    Applied a;
    a.sink.picturesLoad = false;
    a.apply("ZEL> GSM_Signal_Level = -113 <ZEL");
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.blinks.level.firstColour, Colour::Black);
}

// A missing space after "ZEL>" and a lowercase word both make unknown frames. These leave state
// and memo as they were and still return true.
TEST(UnknownFrames, ChangeNothing) {
    Applied a(busyState());
    a.apply("ZEL>LINE 1 <ZEL");
    a.apply("ZEL> line 1 <ZEL");
    EXPECT_EQ(a.state.Line, 9);
    EXPECT_TRUE(a.sink.memo.empty());
    EXPECT_TRUE(a.ok);
}

} // namespace
} // namespace monitor
