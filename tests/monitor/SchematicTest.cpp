// Geometry and colours of the wiring diagram for the switch positions, without widgets.
#include <gtest/gtest.h>

#include "monitor/DevicePanel.h"
#include "monitor/SchematicDrawing.h"

namespace monitor {
namespace {

// Short names for the two wire colours that almost every expectation below compares against.
constexpr Colour Red = Colour::Red;
constexpr Colour Blue = Colour::Blue;

// One drawing setup whose state, blinks and schematic live across draw calls, so a second draw
// starts from the picture the first left behind.
struct Drawn {
    DeviceState state;
    LampBlinks blinks;
    Schematic s = DesignSchematic();

    // Sets only Line, Commutator and Mode, then runs the lines, the switch and the device panel in
    // that order on the same schematic; nothing is reset between calls, which the
    // external-instrument tests below depend on.
    Drawn& draw(int line, int commutator, int mode) {
        state.Line = line;
        state.Commutator = commutator;
        state.Mode = mode;
        DrawLines(state, s, blinks);
        DrawCommutator(state, s, blinks);
        DrawDevicePanel(state, s, blinks);
        return *this;
    }
    // Wire n of the given line, so expectations can name wires as W(3, 6).
    const Shape& W(int line, int n) const { return s.line(line).W(n); }
};

struct Geometry {
    int Left, Top, Width, Height;
};

// Four separate EXPECTs rather than one, so every coordinate that differs is reported, each tagged
// with the shape's name.
void expectGeometry(const Shape& shape, Geometry g, const char* what) {
    EXPECT_EQ(shape.Left, g.Left) << what;
    EXPECT_EQ(shape.Top, g.Top) << what;
    EXPECT_EQ(shape.Width, g.Width) << what;
    EXPECT_EQ(shape.Height, g.Height) << what;
}

TEST(StartUpDrawing, EverythingIdleAndTheJoinBarsShown) {
    Drawn d;
    d.draw(0, 0, 0);
    ForEachShape(d.s, [](const std::string& name, const Shape& shape) {
        if (shape.visible) {
            EXPECT_EQ(shape.colour, Blue) << name;
        }
    });
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(d.s.line(n).J0.visible);
        EXPECT_TRUE(d.s.line(n).J1.visible);
        EXPECT_EQ(d.s.line(n).caption, Colour::Black);
    }
    EXPECT_EQ(d.s.Label_OUT, Colour::Black);
    EXPECT_EQ(d.s.Label_GND, Colour::Black);
    EXPECT_EQ(d.s.Label_Commutator, "ОТКЛЮЧЕН ");
    EXPECT_EQ(d.s.GB_Commutator, "Коммутатор 20");
    EXPECT_EQ(d.blinks.line.firstColour, Colour::Black);
    EXPECT_EQ(d.blinks.commutator.firstColour, Colour::Black);
    EXPECT_EQ(d.blinks.commutator.halfPeriod, 0);
    for (const Shape& r : d.s.panel.RegLine)
        EXPECT_FALSE(r.visible);
    // At rest J0 joins wires 5 and 6 of line 1 at the right end of wire 5.
    expectGeometry(d.s.line(1).J0, {68, 347, 8, 21}, "Line19_0");
    // J1 keeps J0's left edge and size and sits 27 lower, 374 against 347.
    expectGeometry(d.s.line(1).J1, {68, 374, 8, 21}, "Line19_1");
}

TEST(LineDrawing, TheSelectedLineIsRedWithoutJoinBars) {
    Drawn d;
    d.draw(3, 0, 0);
    for (int w = 1; w <= 8; ++w)
        EXPECT_EQ(d.W(3, w).colour, Red) << w;
    EXPECT_FALSE(d.s.line(3).J0.visible);
    EXPECT_EQ(d.s.line(3).caption, Red);
    EXPECT_EQ(d.W(3, 6).Width, 150);
    EXPECT_EQ(d.W(3, 5).Width, 75);
    EXPECT_EQ(d.W(1, 6).colour, Blue);
    EXPECT_EQ(d.blinks.line.firstColour, Colour::Lime);
    EXPECT_EQ(d.blinks.line.secondColour, Colour::Red);
}

// A line number with the two colours its lamp must take.
struct LineLamp {
    int line;
    Colour first, second;
};

class LineLamps : public ::testing::TestWithParam<LineLamp> {};

// Each case draws only the line, with position and mode 0, and checks both lamp colours.
TEST_P(LineLamps, TakeTheLinesColours) {
    Drawn d;
    d.draw(GetParam().line, 0, 0);
    EXPECT_EQ(d.blinks.line.firstColour, GetParam().first);
    EXPECT_EQ(d.blinks.line.secondColour, GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Lines0To3, LineLamps,
                         ::testing::Values(LineLamp{0, Colour::Black, Colour::Black},
                                           LineLamp{1, Colour::Lime, Colour::Black},
                                           LineLamp{2, Colour::Red, Colour::Black},
                                           LineLamp{3, Colour::Lime, Colour::Red}));

// A switch position with its expected caption, lamp colours, blink half period and whether the
// ground wires turn red.
struct SwitchLamp {
    int commutator;
    const char* label;
    Colour first, second;
    int half;
    bool groundActive;
};

class SwitchPositions : public ::testing::TestWithParam<SwitchLamp> {};

TEST_P(SwitchPositions, SetCaptionLampAndGround) {
    const SwitchLamp& p = GetParam();
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        Drawn d;
        // The start-up drawing comes first, so the position is drawn over that picture rather than
        // over the bare design.
        d.draw(0, 0, 0); // the start-up drawing
        d.draw(0, p.commutator, mode);
        EXPECT_EQ(d.s.Label_Commutator, p.label);
        EXPECT_EQ(d.s.GB_Commutator, "Коммутатор " + std::to_string(20 + p.commutator));
        EXPECT_EQ(d.blinks.commutator.firstColour, p.first);
        EXPECT_EQ(d.blinks.commutator.secondColour, p.second);
        EXPECT_EQ(d.blinks.commutator.halfPeriod, p.half);
        // Per the table, positions 2 to 7 turn both ground wires and the ground label red, while 0
        // and 1 leave them blue and black.
        EXPECT_EQ(d.s.GND1.colour, p.groundActive ? Red : Blue);
        EXPECT_EQ(d.s.GND2.colour, p.groundActive ? Red : Blue);
        EXPECT_EQ(d.s.Label_GND, p.groundActive ? Red : Colour::Black);
        // Line 0: nothing dropped from the terminals, nothing led into the block.
        EXPECT_FALSE(d.s.OUT5.visible);
        EXPECT_FALSE(d.s.OUT6.visible);
        EXPECT_FALSE(d.s.Line0.visible);
        EXPECT_FALSE(d.s.Conn1.visible);
        // With no line selected, GND2 and OUT3 keep their short 75 width in every position.
        EXPECT_EQ(d.s.GND2.Width, 75);
        EXPECT_EQ(d.s.OUT3.Width, 75);
        // The external instrument is in use in Mode 0 (and always in position 7).
        const bool external = p.commutator == 7 || (p.commutator != 0 && mode == 0);
        EXPECT_EQ(d.s.OUT1.colour, external ? Red : Blue);
        EXPECT_EQ(d.s.Label_OUT, external ? Red : Colour::Black);
    }
}

// The half period is 10 for positions 2, 4 and 6, 3 for positions 3 and 7, and 0 for positions 0,
// 1 and 5.
INSTANTIATE_TEST_SUITE_P(AllPositions, SwitchPositions,
                         ::testing::Values(SwitchLamp{0, "ОТКЛЮЧЕН ", Colour::Black, Colour::Black, 0, false},
                                           SwitchLamp{1, "А и Б ", Colour::Lime, Colour::Lime, 0, false},
                                           SwitchLamp{2, "А и Земля ", Colour::Lime, Colour::Black, 10, true},
                                           SwitchLamp{3, "Б и Земля ", Colour::Lime, Colour::Black, 3, true},
                                           SwitchLamp{4, "А+Б и Земля ", Colour::Lime, Colour::Red, 10, true},
                                           SwitchLamp{5, "А+Земля и Б ", Colour::Red, Colour::Red, 0, true},
                                           SwitchLamp{6, "Б+Земля и А ", Colour::Red, Colour::Black, 10, true},
                                           SwitchLamp{7, "А+Б+Земля ", Colour::Red, Colour::Black, 3, true}));

// ---- geometry of each position with a line, Mode 0 and not 0 ----

struct Expected {
    const char* name;
    bool visible;
    Geometry g;
};

// The inputs of one draw and the shapes to check; entries marked invisible carry an empty geometry
// that is never compared.
struct PositionCase {
    int line, commutator, mode;
    std::vector<Expected> shapes;
};

// Walks every shape and keeps a pointer to the last one with that name; an unknown name throws,
// which fails the test that asked for it.
const Shape& shapeNamed(const Schematic& s, const std::string& name) {
    const Shape* found = nullptr;
    ForEachShape(s, [&](const std::string& n, const Shape& shape) {
        if (n == name)
            found = &shape;
    });
    if (!found)
        throw std::runtime_error("no shape " + name);
    return *found;
}

class PositionGeometry : public ::testing::TestWithParam<PositionCase> {};

// A single draw from a fresh design schematic, without the start-up drawing before it.
TEST_P(PositionGeometry, PlacesTheWiresAndBars) {
    const PositionCase& c = GetParam();
    Drawn d;
    d.draw(c.line, c.commutator, c.mode);
    for (const Expected& e : c.shapes) {
        const Shape& shape = shapeNamed(d.s, e.name);
        EXPECT_EQ(shape.visible, e.visible) << e.name;
        if (e.visible)
            expectGeometry(shape, e.g, e.name);
    }
}

// Drawing the same inputs twice must leave a schematic equal to the one after the first draw, so
// no shape grows or moves on a repeated draw.
TEST_P(PositionGeometry, RedrawingGivesTheSamePicture) {
    const PositionCase& c = GetParam();
    Drawn d;
    d.draw(c.line, c.commutator, c.mode);
    const Schematic once = d.s;
    d.draw(c.line, c.commutator, c.mode);
    EXPECT_EQ(d.s, once);
}

// In several non-zero-mode cases below the selected line's wires reach this width, where mode 0
// gives 180 or 200; position 7 in mode 3 keeps 180.
constexpr int Edge = 263; // a wire at Left -5 run out of the switch group

INSTANTIATE_TEST_SUITE_P(
    Positions, PositionGeometry,
    ::testing::Values(
        // A to the second terminal, B to the first.
        PositionCase{2,
                     1,
                     0,
                     {{"Line26", true, {-5, 300, 180, 8}},
                      {"Line27", true, {-5, 314, 200, 8}},
                      {"OUT3", true, {-5, 106, 200, 8}},
                      {"OUT4", true, {-5, 151, 180, 8}},
                      {"OUT5", true, {193, 106, 8, 216}},
                      {"OUT6", true, {173, 151, 8, 157}},
                      {"Line29_0", false, {}}}},
        PositionCase{2,
                     1,
                     1,
                     {{"Line26", true, {-5, 300, Edge, 8}},
                      {"Line27", true, {-5, 314, Edge, 8}},
                      {"OUT3", true, {-5, 106, 75, 8}},
                      {"OUT5", false, {}},
                      {"OUT6", false, {}}}},
        PositionCase{1,
                     2,
                     0,
                     {{"Line16", true, {-5, 360, 200, 8}},
                      {"Line17", true, {-5, 374, 150, 8}},
                      {"GND2", true, {-5, 193, 180, 8}},
                      {"OUT5", true, {193, 106, 8, 262}},
                      {"OUT6", true, {173, 151, 8, 50}},
                      {"Line0", false, {}}}},
        PositionCase{1,
                     2,
                     1,
                     {{"Line16", true, {-5, 360, Edge, 8}},
                      {"Line17", true, {-5, 374, 150, 8}},
                      {"GND2", true, {-5, 193, 180, 8}},
                      {"OUT6", true, {173, 193, 8, 158}},
                      {"Line0", true, {173, 347, 85, 8}},
                      {"OUT5", false, {}}}},
        PositionCase{1,
                     3,
                     0,
                     {{"Line17", true, {-5, 374, 200, 8}},
                      {"Line16", true, {-5, 360, 150, 8}},
                      {"OUT5", true, {193, 106, 8, 276}},
                      {"OUT6", true, {173, 151, 8, 50}}}},
        PositionCase{1,
                     3,
                     4,
                     {{"Line17", true, {-5, 374, Edge, 8}},
                      {"Line16", true, {-5, 360, 150, 8}},
                      {"OUT6", true, {173, 193, 8, 175}},
                      {"Line0", true, {173, 360, 85, 8}}}},
        PositionCase{1,
                     4,
                     0,
                     {{"Line16", true, {-5, 360, 200, 8}},
                      {"Line17", true, {-5, 374, 200, 8}},
                      {"OUT5", true, {193, 106, 8, 276}},
                      {"OUT6", true, {173, 151, 8, 50}},
                      {"Conn1", true, {188, 348, 18, 33}},
                      {"Line0", false, {}}}},
        PositionCase{1,
                     4,
                     1,
                     {{"Line16", true, {-5, 360, Edge, 8}},
                      {"Line17", true, {-5, 374, 150, 8}},
                      {"OUT6", true, {173, 193, 8, 162}},
                      {"Line0", true, {173, 347, 85, 8}},
                      {"Conn1", true, {138, 348, 18, 33}},
                      {"OUT5", true, {143, 360, 8, 22}}}},
        PositionCase{2,
                     5,
                     0,
                     {{"Line26", true, {-5, 300, 180, 8}},
                      {"Line27", true, {-5, 314, 200, 8}},
                      {"GND2", true, {-5, 193, 180, 8}},
                      {"OUT5", true, {193, 106, 8, 216}},
                      {"OUT6", true, {173, 151, 8, 157}},
                      {"Conn1", true, {168, 181, 18, 33}}}},
        PositionCase{2,
                     5,
                     1,
                     {{"Line26", true, {-5, 300, Edge, 8}},
                      {"Line27", true, {-5, 314, Edge, 8}},
                      {"OUT6", true, {173, 193, 8, 115}},
                      {"Conn1", true, {168, 288, 18, 33}},
                      {"OUT5", false, {}}}},
        PositionCase{3,
                     6,
                     0,
                     {{"Line37", true, {-5, 255, 180, 8}},
                      {"Line36", true, {-5, 241, 200, 8}},
                      {"OUT5", true, {193, 106, 8, 143}},
                      {"OUT6", true, {173, 151, 8, 112}}}},
        PositionCase{3,
                     6,
                     2,
                     {{"Line36", true, {-5, 241, Edge, 8}},
                      {"Line37", true, {-5, 255, Edge, 8}},
                      {"OUT6", true, {173, 193, 8, 70}},
                      {"Conn1", true, {168, 243, 18, 33}}}},
        PositionCase{
            1,
            7,
            3,
            {{"Line16", true, {-5, 360, 180, 8}},
             {"Line17", true, {-5, 374, 180, 8}},
             {"OUT4", true, {-5, 151, 180, 8}},
             {"GND2", true, {-5, 193, 180, 8}},
             {"OUT6", true, {173, 151, 8, 231}},
             {"Conn1", true, {168, 181, 18, 33}},
             {"Conn2", true, {168, 348, 18, 33}},
             {"OUT5", false, {}}}},
        PositionCase{
            0,
            7,
            0,
            {{"OUT4", true, {-5, 151, 75, 8}}, {"OUT6", false, {}}, {"Conn1", false, {}}, {"Conn2", false, {}}}}));

// ---- colours of the external instrument ----

TEST(ExternalInstrument, KeepsTheColoursOfThePreviousDrawingWhenTheModeIsNotZero) {
    // The mode-1 draw below leaves OUT1 and Label_OUT as the earlier drawing set them: red after
    // the mode-0 draw here, but blue and black after only the start-up drawing in fresh.
    Drawn d;
    d.draw(2, 1, 0);
    EXPECT_EQ(d.s.OUT1.colour, Red);
    EXPECT_EQ(d.s.Label_OUT, Red);
    d.draw(2, 1, 1);
    EXPECT_EQ(d.s.OUT1.colour, Red);
    EXPECT_EQ(d.s.OUT4.colour, Red);
    EXPECT_EQ(d.s.Label_OUT, Red);
    EXPECT_EQ(d.s.OUT3.Width, 75);

    Drawn fresh;
    fresh.draw(0, 0, 0);
    fresh.draw(2, 1, 1);
    EXPECT_EQ(fresh.s.OUT1.colour, Blue);
    EXPECT_EQ(fresh.s.Label_OUT, Colour::Black);
}

// Position 5 first lights the external instrument; drawing position 0 afterwards must put OUT2,
// OUT5 and the label back to idle.
TEST(ExternalInstrument, PositionZeroMakesItIdle) {
    Drawn d;
    d.draw(1, 5, 0);
    d.draw(1, 0, 0);
    EXPECT_EQ(d.s.OUT2.colour, Blue);
    EXPECT_EQ(d.s.OUT5.colour, Blue);
    EXPECT_EQ(d.s.Label_OUT, Colour::Black);
}

class PositionSeven : public ::testing::TestWithParam<int> {};

// In every mode from 0 to 14 (Range stops before 15), position 7 makes all six OUT wires and the
// label red, hides OUT5 and shows no register line.
TEST_P(PositionSeven, DrawsTheExternalInstrumentWhateverTheMode) {
    Drawn d;
    d.draw(0, 0, 0);
    d.draw(2, 7, GetParam());
    EXPECT_EQ(d.s.Label_OUT, Red);
    for (const Shape* w : {&d.s.OUT1, &d.s.OUT2, &d.s.OUT3, &d.s.OUT4, &d.s.OUT5, &d.s.OUT6})
        EXPECT_EQ(w->colour, Red);
    EXPECT_FALSE(d.s.OUT5.visible);
    for (const Shape& r : d.s.panel.RegLine)
        EXPECT_FALSE(r.visible);
}

INSTANTIATE_TEST_SUITE_P(AnyMode, PositionSeven, ::testing::Range(0, 15));

TEST(LinesOutsideTheRange, OnlyThePositionsOwnPartIsDrawn) {
    Drawn d;
    d.draw(5, 2, 0);
    EXPECT_EQ(d.s.OUT3.Width, 200);
    EXPECT_TRUE(d.s.OUT6.visible);
}

} // namespace
} // namespace monitor
