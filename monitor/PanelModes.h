// The measuring modes' contents of the block; used by DrawDevicePanel.
#pragma once

#include "monitor/DeviceState.h"
#include "monitor/LampBlink.h"
#include "monitor/Schematic.h"

namespace monitor {

struct PanelDraw {
    const DeviceState& state;
    Schematic& s;
    LampBlinks& blinks;
    DevicePanel& p;
};

void DrawVoltage(PanelDraw d);                                                   // mode 1
void DrawGeneratorWires(PanelDraw d);                                            // modes 3 and 5
void DrawResistance(PanelDraw d, const char* caption, int status, bool running); // 2, 4, 6
void DrawCapacitance(PanelDraw d, bool perKm);                                   // modes 8 and 9
void DrawAsymmetry(PanelDraw d);                                                 // mode 10
void DrawBreak(PanelDraw d, bool running);                                       // modes 11 and 12
void DrawLoopDifferenceOrAsymmetry(PanelDraw d);                                 // mode 7
void DrawInsulationOrBreak(PanelDraw d);                                         // modes 13 and 14

} // namespace monitor
