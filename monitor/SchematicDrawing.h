// Recomputes the wiring diagram from the device state. Always run in the order DrawLines,
// DrawCommutator, DrawDevicePanel; each reads the geometry the previous ones left.
#pragma once

#include "monitor/DeviceState.h"
#include "monitor/LampBlink.h"
#include "monitor/Schematic.h"

namespace monitor {

// The three lines from `Line`; sets the colours of the Diod_Line blink.
void DrawLines(const DeviceState& state, Schematic& s, LampBlinks& blinks);

// The switch group from `Commutator`, `Mode` and `Line`; sets colours and rhythm of the
// Diod_Commutator blink. Some positions leave the external instrument's colours as the
// previous drawing left them.
void DrawCommutator(const DeviceState& state, Schematic& s, LampBlinks& blinks);

// The wire runs out of the right side of the switch group, towards the measuring block.
inline void ToTheEdge(Shape& x) {
    x.Width = Design::CommutatorWidth - x.Left + 5;
}
// Centres x vertically on y.
inline void CentreOn(Shape& x, const Shape& y) {
    x.Top = y.Top - (x.Height - y.Height) / 2;
}

} // namespace monitor
