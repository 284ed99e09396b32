// The measuring block: mode caption, value and judgement, and the short wires that join the
// selected line to the active measuring group.
#pragma once

#include "monitor/DeviceState.h"
#include "monitor/LampBlink.h"
#include "monitor/Schematic.h"

namespace monitor {

// Redraws the measuring block from the state; sets the rhythm of the Diod_Line blink. Reads
// only the tops and heights of the switch group's wires.
void DrawDevicePanel(const DeviceState& state, Schematic& s, LampBlinks& blinks);

// Judgement of a value in GB_RX (`running` picks the judgement's colour over teal), the
// stubs at GB_RX and the line's wires brought in; Diod_Line blinks with half period 10.
void ShowValueStatus(int status, bool running, const DeviceState& state, Schematic& s, LampBlinks& blinks);

// What Start does to the display: measurements and running flags reset, values "нет данных".
void ResetMeasurementDisplay(DeviceState& state, Schematic& s);

} // namespace monitor
