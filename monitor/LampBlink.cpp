/*
 * Advances the three blinking lamps by one tick and derives the status lamp from the connection
 * flag.
 */
#include "monitor/LampBlink.h"

#include "monitor/DeviceState.h"

namespace monitor {

void PlayBlink(LampBlink& b, Colour& lamp) {
    // A steady lamp just takes its first colour; its tick is left alone.
    if (b.firstTick == 0 && b.halfPeriod == 0) {
        lamp = b.firstColour;
        return;
    }
    // The cycle is 2*halfPeriod+firstTick long: with firstTick 0 and halfPeriod 3, ticks 0, 3 and
    // 6 switch colour, and 6 restarts at 0.
    if (b.tick >= 2 * b.halfPeriod + b.firstTick)
        b.tick = b.firstTick;
    if (b.tick == b.firstTick)
        lamp = b.firstColour;
    if (b.tick == b.halfPeriod)
        lamp = b.secondColour;
    ++b.tick;
}

void UpdateLamps(LampBlinks& blinks, const DeviceState& state, LampColours& lamps) {
    PlayBlink(blinks.line, lamps.Diod_Line);
    const bool lineSteady = blinks.line.firstTick == 0 && blinks.line.halfPeriod == 0;
    if (lineSteady && state.Line == 3)
        lamps.Diod_Line = Colour::Yellow;
    PlayBlink(blinks.commutator, lamps.Diod_Commutator);
    PlayBlink(blinks.level, lamps.Diod_Level);
    lamps.Diod_Status = state.GsmConnected ? Colour::Lime : Colour::Red;
}

} // namespace monitor
