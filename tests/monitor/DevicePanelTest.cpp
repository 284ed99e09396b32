// The measuring block: captions, value texts, judgement colours and connecting wires.
#include <gtest/gtest.h>

#include "monitor/DevicePanel.h"
#include "monitor/SchematicDrawing.h"

namespace monitor {
namespace {

// Test harness that holds a device state, its lamp blinks and a schematic built by
// DesignSchematic. Tests change state fields after construction and call draw again to see how the
// same panel changes.
struct Panel {
    DeviceState state;
    LampBlinks blinks;
    Schematic s = DesignSchematic();

    // Only the three positions are set here. Every measurement field keeps its DeviceState start
    // value, which DeviceStateTest shows is the no-data marker.
    Panel(int line, int commutator, int mode) {
        state.Line = line;
        state.Commutator = commutator;
        state.Mode = mode;
    }
    // Draws the lines, then the commutator, then the panel, all into one schematic and one set of
    // blinks. The panel is drawn last, and the wire tests expect tops that line up with shapes of
    // the line and switch groups. The returned reference points into s, so a later draw overwrites
    // what an earlier reference shows.
    const DevicePanel& draw() {
        DrawLines(state, s, blinks);
        DrawCommutator(state, s, blinks);
        DrawDevicePanel(state, s, blinks);
        return s.panel;
    }
    // Casts the int index to std::size_t for RegLine; the tests use indices 0 to 5.
    const Shape& reg(int i) const { return s.panel.RegLine[static_cast<std::size_t>(i)]; }
};

// Modes 0 to 7 map to captions 30 to 37. From mode 8 the number is mode plus 33, so mode 8 gives
// 41 and mode 14 gives 47. Numbers 38 to 40 never appear.
TEST(ModeCaption, CountsFromThirtyThenJumpsToFortyOne) {
    const std::pair<int, const char*> cases[] = {
        {0, "Прибор 30"}, {7, "Прибор 37"}, {8, "Прибор 41"}, {14, "Прибор 47"}};
    for (const auto& [mode, caption] : cases) {
        Panel p(1, 1, mode);
        EXPECT_EQ(p.draw().GB_GenMet, caption);
    }
}

TEST(InsulationMode, ShowsTheValueAndJudgementInTheColourOfARunningMeasurement) {
    Panel p(1, 1, 2);
    p.state.Resistance = 0.35f;
    p.state.ResistanceStatus = 1;
    p.state.InsulationRunning = true;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.GB_RX, "Изоляция");
    EXPECT_EQ(d.Label1, "350 Ом ");
    EXPECT_EQ(d.Label2, "норма");
    EXPECT_EQ(d.GB_RX_colour, Colour::Lime);
    p.state.InsulationRunning = false;
    EXPECT_EQ(p.draw().GB_RX_colour, Colour::Teal);
    EXPECT_EQ(p.s.panel.Label1, "350 Ом ");
    // Drawing in mode 2 gives the line lamp a half period of 10 ticks, the rhythm that
    // LineLamp.BlinksWithTheMeasuringModesRhythm plays.
    EXPECT_EQ(p.blinks.line.halfPeriod, 10);
}

// One row per status value: the group colour expected while the measurement runs, and the
// judgement text.
struct Judgement {
    int status;
    Colour running;
    const char* label;
};

class Judgements : public ::testing::TestWithParam<Judgement> {};

TEST_P(Judgements, ColourTheGroupOnlyWhileRunning) {
    Panel p(2, 3, 4);
    p.state.Resistance = 12;
    p.state.ResistanceStatus = GetParam().status;
    p.state.ResistanceRunning = true;
    EXPECT_EQ(p.draw().GB_RX_colour, GetParam().running);
    EXPECT_EQ(p.s.panel.Label2, GetParam().label);
    EXPECT_EQ(p.s.panel.GB_RX, "Шлейф");
    p.state.ResistanceRunning = false;
    EXPECT_EQ(p.draw().GB_RX_colour, Colour::Teal);
}

// Status 1 gives Lime and status 2 gives Yellow. Statuses -1 and -2 are both Red but with
// different texts. Statuses 0 and -3 both give Teal with "нет данных"; -3 is the value a
// measurement reset leaves, as DeviceStateTest shows.
INSTANTIATE_TEST_SUITE_P(
    Statuses, Judgements,
    ::testing::Values(Judgement{1, Colour::Lime, "норма"}, Judgement{2, Colour::Yellow, "ВНИМАНИЕ!"},
                      Judgement{-1, Colour::Red, "АВАРИЯ!"}, Judgement{-2, Colour::Red, "ОПАСНОЕ НАПРЯЖЕНИЕ!"},
                      Judgement{0, Colour::Teal, "нет данных"}, Judgement{-3, Colour::Teal, "нет данных"}));

// Mode 8 shows capacitance in nF up to 999. At 1000 it switches unit and divides by 1000, so 1000
// reads "1 мкФ ".
TEST(CapacitanceMode, SwitchesToMicrofaradsAtOneThousand) {
    Panel p(1, 1, 8);
    p.state.Capacitance = 999;
    EXPECT_EQ(p.draw().Label1, "999 нФ ");
    EXPECT_EQ(p.s.panel.GB_RX, "Емкость");
    p.state.Capacitance = 1000;
    EXPECT_EQ(p.draw().Label1, "1 мкФ ");
    // A value without a status of its own: no judgement text.
    EXPECT_EQ(p.s.panel.Label2, "");
}

// In mode 11 a break distance of -999 is shown as "ошибка" instead of a number, and the judgement
// then reads "нет данных".
TEST(BreakMode, ShowsTheDevicesErrorMark) {
    Panel p(1, 1, 11);
    p.state.BreakDistance = -999;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.GB_RX, "Разрыв жилы");
    EXPECT_EQ(d.Label1, "ошибка");
    EXPECT_EQ(d.Label2, "нет данных");
}

// Values without a status of their own: the judgement is empty only beside a shown value;
// beside no value or the device's error mark (-999) it says "нет данных".
struct OwnlessCase {
    // Used as the gtest instance name, so each row's title must be unique and made of letters,
    // digits and underscores.
    const char* title;
    int mode;
    float resistance;
    int capacitance, breakDistance;
    const char* caption;
    const char* value;
    const char* judgement;
};

// The no-data markers, equal to DeviceState's start values for real and integer measurements.
constexpr float NoReal = -9999999.0f;
constexpr int NoInt = -9999999;

class OwnlessJudgement : public ::testing::TestWithParam<OwnlessCase> {};

TEST_P(OwnlessJudgement, IsEmptyOnlyBesideAShownValue) {
    const OwnlessCase& c = GetParam();
    Panel p(2, 1, c.mode);
    p.state.Resistance = c.resistance;
    p.state.Capacitance = c.capacitance;
    p.state.BreakDistance = c.breakDistance;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.GB_RX, c.caption);
    EXPECT_EQ(d.Label1, c.value);
    EXPECT_EQ(d.Label2, c.judgement);
}

// Modes 11 and 12 show the break group. Modes 13 and 14 show it too when a break distance or its
// -999 mark came, or when no value came at all. Distances change unit between 120, which reads
// "120 м ", and 1500, which reads "1.5 км ". With nothing set, mode 7 shows "Шлейф" and "нет
// данных".
INSTANTIATE_TEST_SUITE_P(
    Cases, OwnlessJudgement,
    ::testing::Values(
        OwnlessCase{"BreakErrorMark", 11, NoReal, NoInt, -999, "Разрыв жилы", "ошибка", "нет данных"},
        OwnlessCase{"BreakErrorMarkMode12", 12, NoReal, NoInt, -999, "Разрыв жилы", "ошибка", "нет данных"},
        OwnlessCase{"BreakNoData", 11, NoReal, NoInt, NoInt, "Разрыв жилы", "нет данных", "нет данных"},
        OwnlessCase{"BreakValue", 11, NoReal, NoInt, 1500, "Разрыв жилы", "1.5 км ", ""},
        OwnlessCase{"InsulationOrBreakErrorMark", 13, NoReal, NoInt, -999, "Разрыв жилы", "ошибка", "нет данных"},
        OwnlessCase{"InsulationOrBreakBothNoData", 14, NoReal, NoInt, NoInt, "Разрыв жилы", "нет данных", "нет данных"},
        OwnlessCase{"InsulationOrBreakValue", 14, NoReal, NoInt, 120, "Разрыв жилы", "120 м ", ""},
        OwnlessCase{"CapacitanceNoData", 8, NoReal, NoInt, NoInt, "Емкость", "нет данных", "нет данных"},
        OwnlessCase{"CapacitanceValue", 8, NoReal, 999, NoInt, "Емкость", "999 нФ ", ""},
        OwnlessCase{"LoopWithNothing", 7, NoReal, NoInt, NoInt, "Шлейф", "нет данных", "нет данных"}),
    [](const ::testing::TestParamInfo<OwnlessCase>& row) { return std::string(row.param.title); });

// Mode 10 treats an asymmetry of -999 as the device's error mark: the value reads "ошибка", and
// status 0 gives "нет данных".
TEST(AsymmetryMode, ShowsTheDevicesErrorMarkWithNoData) {
    Panel p(1, 1, 10);
    p.state.Asymmetry = -999;
    p.state.AsymmetryStatus = 0;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.Label1, "ошибка");
    EXPECT_EQ(d.Label2, "нет данных");
}

// Inputs for mode 7, whose group can show three different quantities. caption and value are the
// expected GB_RX and Label1.
struct LoopCase {
    float resistance, difference;
    int asymmetry;
    const char* caption;
    const char* value;
};

class Mode7 : public ::testing::TestWithParam<LoopCase> {};

// Both statuses are set to 1 so a judgement exists whichever quantity is shown. Only the caption
// and the value are compared.
TEST_P(Mode7, ShowsLoopDifferenceOrAsymmetry) {
    const LoopCase& c = GetParam();
    Panel p(1, 1, 7);
    p.state.Resistance = c.resistance;
    p.state.ResistanceDifference = c.difference;
    p.state.Asymmetry = c.asymmetry;
    p.state.ResistanceStatus = p.state.AsymmetryStatus = 1;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.GB_RX, c.caption);
    EXPECT_EQ(d.Label1, c.value);
}

// The same markers as NoReal and NoInt, under shorter names.
constexpr float NoR = -9999999.0f;
constexpr int NoI = -9999999;

// With a resistance and a difference but no asymmetry, the loop resistance is shown: 1.2 reads
// "1.2 кОм ". When an asymmetry also came, the difference is shown: -0.25 reads "-250 Ом ". With
// only an asymmetry, "Асимметрия" appears in percent, or "ошибка" for -999. With nothing at all,
// the panel shows "Шлейф" and "нет данных".
INSTANTIATE_TEST_SUITE_P(Cases, Mode7,
                         ::testing::Values(LoopCase{NoR, NoR, NoI, "Шлейф", "нет данных"},
                                           LoopCase{1.2f, 0.5f, NoI, "Шлейф", "1.2 кОм "},
                                           // The difference wins over the asymmetry.
                                           LoopCase{1.2f, -0.25f, 4, "Разность", "-250 Ом "},
                                           LoopCase{NoR, NoR, 4, "Асимметрия", "4 % "},
                                           LoopCase{NoR, NoR, -999, "Асимметрия", "ошибка"}));

// With Resistance 2000 and no break distance, modes 13 and 14 show insulation, and 2000 kOm reads
// "2 МОм ". Once a break distance of 40 arrives, the same mode switches to the break group with
// "40 м ".
TEST(Modes13And14, ShowInsulationUntilABreakDistanceCame) {
    for (int mode : {13, 14}) {
        Panel p(1, 1, mode);
        p.state.Resistance = 2000;
        EXPECT_EQ(p.draw().GB_RX, "Изоляция");
        EXPECT_EQ(p.s.panel.Label1, "2 МОм ");
        p.state.BreakDistance = 40;
        EXPECT_EQ(p.draw().GB_RX, "Разрыв жилы");
        EXPECT_EQ(p.s.panel.Label1, "40 м ");
    }
}

// Mode 3 sets the caption "Генератор" in Lime, and mode 5 changes it to "ПРЖ". In mode 1 the
// caption keeps the last one while the colour becomes BtnFace, and the line lamp's half period
// becomes 30.
TEST(GeneratorModes, KeepTheLastGeneratorCaption) {
    Panel p(2, 1, 3);
    EXPECT_EQ(p.draw().GB_Gen, "Генератор");
    EXPECT_EQ(p.s.panel.GB_Gen_colour, Colour::Lime);
    p.state.Mode = 5;
    EXPECT_EQ(p.draw().GB_Gen, "ПРЖ");
    p.state.Mode = 1;
    EXPECT_EQ(p.draw().GB_Gen, "ПРЖ");
    EXPECT_EQ(p.s.panel.GB_Gen_colour, Colour::BtnFace);
    EXPECT_EQ(p.blinks.line.halfPeriod, 30);
}

// The voltage has its own labels (Label3, Label4) and its own colour, while Label1 reads "нет
// данных". Status -1 gives Red and status 1 gives Lime. With Voltage back at the no-data marker
// the group turns Teal even though VoltageRunning and status 1 remain.
TEST(VoltageMode, JudgesTheVoltage) {
    Panel p(1, 1, 1);
    p.state.Voltage = 60;
    p.state.VoltageStatus = -1;
    p.state.VoltageRunning = true;
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.Label3, "60 В ");
    EXPECT_EQ(d.Label4, "АВАРИЯ!");
    EXPECT_EQ(d.GB_U_colour, Colour::Red);
    EXPECT_EQ(d.Label1, "нет данных");
    p.state.VoltageStatus = 1;
    EXPECT_EQ(p.draw().GB_U_colour, Colour::Lime);
    EXPECT_EQ(p.s.panel.Label4, "норма");
    p.state.Voltage = NoR;
    EXPECT_EQ(p.draw().GB_U_colour, Colour::Teal);
    EXPECT_EQ(p.s.panel.Label3, "нет данных");
}

// Mode 0 lights Panel_OutDev Lime, hides every wire and colours each one Blue.
TEST(ExternalMode, HidesTheBlocksWiresAndLightsTheOutputPanel) {
    Panel p(1, 1, 0);
    const DevicePanel& d = p.draw();
    EXPECT_EQ(d.Panel_OutDev, Colour::Lime);
    for (const Shape& r : d.RegLine) {
        EXPECT_FALSE(r.visible);
        EXPECT_EQ(r.colour, Colour::Blue);
    }
}

// ---- the connecting wires ----

TEST(ConnectingWires, LineOneRisesFromTheStubsDownToWiresAAndB) {
    Panel p(1, 1, 4);
    p.draw();
    EXPECT_EQ(p.reg(0).Top, 225);
    EXPECT_EQ(p.reg(0).Width, 50);
    EXPECT_EQ(p.reg(0).Left, 23);
    EXPECT_EQ(p.reg(1).Top, 239);
    EXPECT_EQ(p.reg(1).Width, 30);
    EXPECT_EQ(p.reg(4).Top, 325); // Line16 at 360 in the switch group
    EXPECT_EQ(p.reg(5).Top, 339);
    EXPECT_EQ(p.reg(4).Width, 36);
    EXPECT_EQ(p.reg(4).Left, -5);
    EXPECT_EQ(p.reg(2).Top, 225);
    EXPECT_EQ(p.reg(2).Height, 106);
    EXPECT_EQ(p.reg(3).Left, 43);
    EXPECT_EQ(p.reg(3).Height, 106);
    for (const Shape& r : p.s.panel.RegLine) {
        EXPECT_TRUE(r.visible);
        EXPECT_EQ(r.colour, Colour::Red);
    }
}

TEST(ConnectingWires, LineThreeComesFromAboveWithTheStubsSwapped) {
    Panel p(3, 1, 4);
    p.draw();
    EXPECT_EQ(p.reg(0).Width, 30);
    EXPECT_EQ(p.reg(1).Width, 50);
    EXPECT_EQ(p.reg(4).Top, 206); // Line36 at 241
    EXPECT_EQ(p.reg(5).Top, 220); // Line37 at 255
    EXPECT_EQ(p.reg(2).Top, 206);
    EXPECT_EQ(p.reg(2).Height, 25);
    EXPECT_EQ(p.reg(2).Left, 43);
    EXPECT_EQ(p.reg(3).Top, 220);
    EXPECT_EQ(p.reg(3).Height, 25);
    EXPECT_EQ(p.reg(3).Left, 23);
    EXPECT_EQ(p.reg(4).Width, 56);
    EXPECT_EQ(p.reg(5).Width, 36);
}

TEST(ConnectingWires, GroundPositionsBringInWireFiveAndSix) {
    Panel p(2, 2, 2);
    p.draw();
    EXPECT_EQ(p.reg(4).Top, 252); // Line25 at 287
    EXPECT_EQ(p.reg(5).Top, 265); // Line26 at 300
}

TEST(ConnectingWires, GeneratorOnLineOneRunsStraightAcross) {
    Panel p(1, 3, 3);
    p.draw();
    EXPECT_EQ(p.reg(0).Top, 325);
    EXPECT_EQ(p.reg(1).Top, 339);
    for (int i : {0, 1}) {
        EXPECT_EQ(p.reg(i).Left, -5);
        EXPECT_EQ(p.reg(i).Width, 83);
        EXPECT_TRUE(p.reg(i).visible);
    }
    for (int i : {2, 3, 4, 5})
        EXPECT_FALSE(p.reg(i).visible);
    EXPECT_EQ(p.blinks.line.halfPeriod, 3);
}

TEST(ConnectingWires, GeneratorOnLineTwoRisesToTheGeneratorGroup) {
    Panel p(2, 1, 5);
    p.draw();
    EXPECT_EQ(p.reg(0).Top, 322);
    EXPECT_EQ(p.reg(1).Top, 336);
    EXPECT_EQ(p.reg(4).Top, 265);
    EXPECT_EQ(p.reg(2).Top, 265);
    EXPECT_EQ(p.reg(2).Height, 63);
    EXPECT_EQ(p.reg(3).Height, 63);
}

class HiddenWires : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HiddenWires, WithoutALineOrWithTheSwitchOffOrShorted) {
    Panel p(GetParam().first, GetParam().second, 4);
    for (const Shape& r : p.draw().RegLine)
        EXPECT_FALSE(r.visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, HiddenWires,
                         ::testing::Values(std::pair{0, 1}, std::pair{2, 0}, std::pair{2, 7}, std::pair{3, 7}));

// After a draw that shows "5 кОм ", ResetMeasurementDisplay alone writes "нет данных" into both
// labels. It also clears InsulationRunning and returns Resistance to the no-data marker, with no
// redraw.
TEST(ResetMeasurementDisplay, ClearsValuesFlagsAndTexts) {
    Panel p(1, 1, 2);
    p.state.Resistance = 5;
    p.state.InsulationRunning = true;
    p.draw();
    ASSERT_EQ(p.s.panel.Label1, "5 кОм ");
    ResetMeasurementDisplay(p.state, p.s);
    EXPECT_EQ(p.s.panel.Label1, "нет данных");
    EXPECT_EQ(p.s.panel.Label2, "нет данных");
    EXPECT_FALSE(p.state.InsulationRunning);
    EXPECT_EQ(p.state.Resistance, NoR);
}

TEST(LineLamp, LineThreeInExternalModeIsSteadyYellow) {
    Panel p(3, 1, 0);
    p.draw();
    LampColours lamps;
    for (int tick = 0; tick < 25; ++tick) {
        UpdateLamps(p.blinks, p.state, lamps);
        EXPECT_EQ(lamps.Diod_Line, Colour::Yellow) << tick;
    }
}

TEST(LineLamp, BlinksWithTheMeasuringModesRhythm) {
    Panel p(2, 1, 2);
    p.draw();
    LampColours lamps;
    std::vector<Colour> shown;
    for (int tick = 0; tick < 21; ++tick) {
        UpdateLamps(p.blinks, p.state, lamps);
        shown.push_back(lamps.Diod_Line);
    }
    EXPECT_EQ(shown[0], Colour::Red);
    EXPECT_EQ(shown[9], Colour::Red);
    EXPECT_EQ(shown[10], Colour::Black);
    EXPECT_EQ(shown[19], Colour::Black);
    EXPECT_EQ(shown[20], Colour::Red);
}

} // namespace
} // namespace monitor
