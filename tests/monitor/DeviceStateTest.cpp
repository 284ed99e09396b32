// The device state's start values, its reset, and the lamp blink rule.
#include <gtest/gtest.h>

#include "monitor/DeviceState.h"
#include "monitor/LampBlink.h"
#include "monitor/VersionCaptions.h"

namespace monitor {
namespace {

// A fresh state has every position at 0, GSM off, values at the -9999999 no-data markers, status 0
// and "нет данных" as the version.
TEST(DeviceState, StartsWithNoPositionsAndNoData) {
    const DeviceState s;
    EXPECT_EQ(s.Line, 0);
    EXPECT_EQ(s.Commutator, 0);
    EXPECT_EQ(s.Mode, 0);
    EXPECT_FALSE(s.GsmConnected);
    EXPECT_EQ(s.Resistance, -9999999.0f);
    EXPECT_EQ(s.Capacitance, -9999999);
    EXPECT_EQ(s.ResistanceStatus, 0);
    EXPECT_EQ(s.DeviceVersion, "нет данных");
}

// The reset keeps positions, the GSM flag and versions. Values return to no data and running flags
// clear. VoltageStatus goes to 0, but ResistanceStatus goes to -3.
TEST(DeviceState, StartResetKeepsPositionsConnectionAndVersions) {
    DeviceState s;
    s.Line = 2;
    s.Commutator = 5;
    s.Mode = 7;
    s.GsmConnected = true;
    s.HardVersion = "H1.00";
    s.Voltage = 3;
    s.VoltageStatus = -1;
    s.InsulationRunning = s.CapacitanceFindRunning = true;
    ResetMeasurementsAndRunning(s);
    EXPECT_EQ(s.Line, 2);
    EXPECT_EQ(s.Commutator, 5);
    EXPECT_EQ(s.Mode, 7);
    EXPECT_TRUE(s.GsmConnected);
    EXPECT_EQ(s.HardVersion, "H1.00");
    EXPECT_EQ(s.Voltage, -9999999.0f);
    EXPECT_EQ(s.VoltageStatus, 0);
    EXPECT_EQ(s.ResistanceStatus, -3);
    EXPECT_FALSE(s.InsulationRunning);
    EXPECT_FALSE(s.CapacitanceFindRunning);
}

// The shorter first label takes two tabs and the others one, so the colons line up. Missing
// versions read "нет данных".
TEST(VersionCaptions, LineUpWithTabs) {
    DeviceState s;
    s.AtmegaVersion = "V2.15";
    const auto captions = VersionCaptions(s);
    EXPECT_EQ(captions[0], "Версия ПО ЗЕЛ\t\t: нет данных");
    EXPECT_EQ(captions[1], "Версия ПО ATMEGA\t: V2.15");
    EXPECT_EQ(captions[2], "Версия ПО HARD ЗЕЛ\t: нет данных");
}

// Colours shown on ticks 0, 1, 2, ... of a blink.
std::vector<Colour> play(LampBlink b, int ticks) {
    // b is a copy. PlayBlink is called once per tick and the lamp recorded each time; Aqua at the
    // start would show up if a tick left the lamp untouched.
    std::vector<Colour> shown;
    Colour lamp = Colour::Aqua;
    for (int i = 0; i < ticks; ++i) {
        PlayBlink(b, lamp);
        shown.push_back(lamp);
    }
    return shown;
}

// (t / 10) % 2 picks the colour: tick 25 gives 2 (Lime) and tick 35 gives 3 (Red).
TEST(LampBlink, HalfPeriodTenAlternatesEveryTenTicks) {
    LampBlink b;
    b.setColours(Colour::Lime, Colour::Red);
    b.setRhythm(0, 10);
    const auto shown = play(b, 45);
    for (int t = 0; t < 45; ++t) {
        const Colour expected = (t / 10) % 2 == 0 ? Colour::Lime : Colour::Red;
        EXPECT_EQ(shown[t], expected) << "tick " << t;
    }
}

// Without setRhythm, every tick shows the first colour.
TEST(LampBlink, SteadyLampShowsItsFirstColourWithoutCounting) {
    LampBlink b;
    b.setColours(Colour::Red, Colour::Black);
    EXPECT_EQ(play(b, 3), (std::vector<Colour>{Colour::Red, Colour::Red, Colour::Red}));
}

// A tick of 40 is beyond the half period of 3, so playing restarts: three Lime ticks, then Black.
TEST(LampBlink, ACounterBeyondThePeriodRestartsAtTheFirstColour) {
    LampBlink b;
    b.setColours(Colour::Lime, Colour::Black);
    b.setRhythm(0, 3);
    b.tick = 40; // left from a longer rhythm
    EXPECT_EQ(play(b, 4), (std::vector<Colour>{Colour::Lime, Colour::Lime, Colour::Lime, Colour::Black}));
}

TEST(UpdateLamps, LineThreeWithASteadyLineLampIsYellow) {
    DeviceState s;
    s.Line = 3;
    LampBlinks blinks;
    blinks.line.setColours(Colour::Lime, Colour::Red);
    LampColours lamps;
    UpdateLamps(blinks, s, lamps);
    EXPECT_EQ(lamps.Diod_Line, Colour::Yellow);
    blinks.line.setRhythm(0, 10);
    UpdateLamps(blinks, s, lamps);
    EXPECT_EQ(lamps.Diod_Line, Colour::Lime);
}

// The status lamp is Red without GSM and Lime with it.
TEST(UpdateLamps, StatusLampFollowsTheGsmConnection) {
    DeviceState s;
    LampBlinks blinks;
    LampColours lamps;
    UpdateLamps(blinks, s, lamps);
    EXPECT_EQ(lamps.Diod_Status, Colour::Red);
    s.GsmConnected = true;
    UpdateLamps(blinks, s, lamps);
    EXPECT_EQ(lamps.Diod_Status, Colour::Lime);
}

} // namespace
} // namespace monitor
