// The indicator lamps: what colour each shows, and how the three blinking ones blink.
#pragma once

#include "monitor/Colour.h"

namespace monitor {

struct DeviceState;

// How one lamp is lit: firstColour from firstTick for halfPeriod ticks of 100 ms, then
// secondColour for as long; halfPeriod 0 means steady.
struct LampBlink {
    int firstTick = 0;
    int halfPeriod = 0;
    Colour firstColour = Colour::Black;
    Colour secondColour = Colour::Black;
    int tick = 0;

    void setColours(Colour first, Colour second) {
        firstColour = first;
        secondColour = second;
    }
    void setRhythm(int first, int half) {
        firstTick = first;
        halfPeriod = half;
    }
};

struct LampBlinks {
    LampBlink line;       // Diod_Line
    LampBlink commutator; // Diod_Commutator
    LampBlink level;      // Diod_Level

    void resetTicks() { line.tick = commutator.tick = level.tick = 0; }
};

// The colours of the six lamps as they are shown now (all dark at design).
struct LampColours {
    Colour Diod_Status = Colour::Black;
    Colour Diod_Level = Colour::Black;
    Colour Diod_TxRx = Colour::Black;
    Colour Diod_Commutator = Colour::Black;
    Colour Diod_Line = Colour::Black;
    Colour Diod_Power = Colour::Black;
};

// One 100 ms step of a blinking lamp; `lamp` keeps its colour on ticks that change nothing.
void PlayBlink(LampBlink& blink, Colour& lamp);

// One tick of the three blinking lamps plus the GSM status lamp.
void UpdateLamps(LampBlinks& blinks, const DeviceState& state, LampColours& lamps);

} // namespace monitor
