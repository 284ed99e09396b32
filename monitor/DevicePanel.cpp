/*
 * Fills in the measuring block of the schematic from DeviceState. DrawDevicePanel first makes
 * every RegLine wire active and visible, sets the boxes to BtnFace and the labels to "нет данных",
 * and then calls the routine for the current Mode. It then sizes the risers and hides all wires
 * when there is no line, the commutator is off, or it is at position 7. ShowValueStatus writes a
 * judgement into GB_RX and Label2, sets the Diod_Line rhythm and brings the selected line's wires
 * in. ResetMeasurementDisplay pairs the state reset with cleared labels.
 */
#include "monitor/DevicePanel.h"

#include <string>

#include "monitor/PanelModes.h"
#include "monitor/PanelWires.h"

namespace monitor {
namespace {

// A judged value shows its own colour only while its measurement runs; otherwise GB_RX is teal.
// Example: Attention with running false gives teal and "ВНИМАНИЕ!". None and Restarted are teal in
// every case.
void judge(DevicePanel& p, int status, bool running) {
    const Colour idle = Colour::Teal;
    switch (status) {
    case ValueStatus::Normal:
        p.GB_RX_colour = running ? Colour::Lime : idle;
        p.Label2 = "норма";
        break;
    case ValueStatus::Attention:
        p.GB_RX_colour = running ? Colour::Yellow : idle;
        p.Label2 = "ВНИМАНИЕ!";
        break;
    case ValueStatus::Alarm:
        p.GB_RX_colour = running ? Colour::Red : idle;
        p.Label2 = "АВАРИЯ!";
        break;
    case ValueStatus::DangerousVoltage:
        p.GB_RX_colour = running ? Colour::Red : idle;
        p.Label2 = "ОПАСНОЕ НАПРЯЖЕНИЕ!";
        break;
    case ValueStatus::NoOwnStatus:
        p.GB_RX_colour = running ? Colour::Lime : idle;
        p.Label2 = "";
        break;
    case ValueStatus::None:
    case ValueStatus::Restarted:
        p.GB_RX_colour = idle;
        p.Label2 = NoDataText;
        break;
    default:
        break; // outside -4..2: the judgement stays as it was
    }
}

// Modes outside 0-14 draw nothing beyond DrawDevicePanel's defaults. Modes 6 and 12 pass true for
// the running flag, so their judgement colour always shows.
void drawByMode(PanelDraw d) {
    const DeviceState& st = d.state;
    DevicePanel& p = d.p;
    switch (st.Mode) {
    // Mode 0 hides every RegLine wire and resets it to the idle colour, undoing the active
    // defaults set by the caller.
    case 0:
        p.Panel_OutDev = Colour::Lime;
        d.blinks.line.setRhythm(0, 0);
        for (Shape& r : p.RegLine) {
            r.visible = false;
            r.colour = WireIdleColour;
        }
        break;
    case 1:
        DrawVoltage(d);
        break;
    case 2:
        DrawResistance(d, "Изоляция", st.ResistanceStatus, st.InsulationRunning);
        break;
    case 3:
    case 5:
        p.GB_Gen = st.Mode == 3 ? "Генератор" : "ПРЖ";
        p.GB_Gen_colour = Colour::Lime;
        DrawGeneratorWires(d);
        d.blinks.line.setRhythm(0, 3);
        break;
    case 4:
        DrawResistance(d, "Шлейф", st.ResistanceStatus, st.ResistanceRunning);
        break;
    case 6:
        DrawResistance(d, "Изоляция", st.ResistanceStatus, true);
        break;
    case 7:
        DrawLoopDifferenceOrAsymmetry(d);
        break;
    case 8:
    case 9:
        DrawCapacitance(d, st.Mode == 9);
        break;
    case 10:
        DrawAsymmetry(d);
        break;
    case 11:
        DrawBreak(d, st.CapacitanceFindRunning);
        break;
    case 12:
        DrawBreak(d, true);
        break;
    case 13:
    case 14:
        DrawInsulationOrBreak(d);
        break;
    default:
        break;
    }
}

} // namespace

void ShowValueStatus(int status, bool running, const DeviceState& state, Schematic& s, LampBlinks& blinks) {
    DevicePanel& p = s.panel;
    judge(p, status, running);
    // Half period 10, while mode 0 uses 0 and modes 3 and 5 use 3.
    blinks.line.setRhythm(0, 10);
    StubsAt(p, Design::GB_RX, 50, 30);
    p.RegLine[2].Top = p.RegLine[0].Top;
    p.RegLine[3].Top = p.RegLine[1].Top;
    // When no pair is found, no wires are brought in. A Line other than 1-3 brings none in either.
    const auto pair = SelectedPair(state, s);
    if (state.Line == 1 || state.Line == 2) {
        if (pair)
            BringIn(p, *pair);
    } else if (state.Line == 3) {
        // Line 3 comes from above: the wider stub changes sides so the paths do not cross.
        StubWidths(p, 30, 50);
        if (pair)
            BringIn(p, *pair);
        p.RegLine[2].Top = p.RegLine[4].Top;
        p.RegLine[3].Top = p.RegLine[5].Top;
    }
}

void DrawDevicePanel(const DeviceState& state, Schematic& s, LampBlinks& blinks) {
    DevicePanel& p = s.panel;
    for (Shape& r : p.RegLine) {
        r.colour = WireActiveColour;
        r.visible = true;
    }
    // A chained assignment: all four boxes get BtnFace.
    p.GB_Gen_colour = p.GB_U_colour = p.GB_RX_colour = p.Panel_OutDev = Colour::BtnFace;
    p.RegLine[4].Left = p.RegLine[5].Left = -5;
    // Modes 0-7 are numbered 30-37, and modes 8 and up are numbered from 41; for example, mode 8
    // gives "Прибор 41" and mode 14 gives "Прибор 47".
    p.GB_GenMet = "Прибор " + std::to_string(state.Mode <= 7 ? state.Mode + 30 : state.Mode + 33);
    p.Label1 = p.Label2 = p.Label3 = p.Label4 = NoDataText;
    drawByMode({state, s, blinks, p});
    SizeRisers(p);
    // This runs last, so it overrides whatever visibility the mode routine set.
    if (state.Line == 0 || state.Commutator == 0 || state.Commutator == 7)
        for (Shape& r : p.RegLine)
            r.visible = false;
}

// The state is reset first; the panel labels are then set to match it.
void ResetMeasurementDisplay(DeviceState& state, Schematic& s) {
    ResetMeasurementsAndRunning(state);
    DevicePanel& p = s.panel;
    p.Label1 = p.Label2 = p.Label3 = p.Label4 = NoDataText;
}

} // namespace monitor
