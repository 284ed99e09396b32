/*
 * Fills the measuring block for each device mode: the caption, value labels, status, and for
 * voltage and generator modes the positions of the RegLine wires. Each Draw function receives a
 * PanelDraw bundle: the DeviceState is read-only, and the schematic, blinks and panel are written.
 * Judging and blinking a status is left to ShowValueStatus. Sentinel values show as the no-data
 * text, and the device's error mark shows as the error text.
 */
#include "monitor/PanelModes.h"

#include "monitor/DevicePanel.h"
#include "monitor/PanelWires.h"
#include "monitor/ValueFormat.h"

namespace monitor {
namespace {

constexpr std::int32_t DeviceError = -999; // the device's "could not measure"
constexpr const char* ErrorText = "ошибка";

// Exact comparison with the sentinels InvalidateMeasurements writes.
bool noData(float v) {
    return v == NoDataValue::Real;
}
bool noData(std::int32_t v) {
    return v == NoDataValue::Int;
}

void bothNoData(DevicePanel& p) {
    p.Label1 = p.Label2 = NoDataText;
}

// Forwards the bundle's parts to ShowValueStatus.
void status(PanelDraw d, int st, bool running) {
    ShowValueStatus(st, running, d.state, d.s, d.blinks);
}

// A value without a status of its own: an empty judgement beside a shown value, but
// "нет данных" where the block shows no value or the device's error mark.
void statusWithoutOwn(PanelDraw d, bool running) {
    // Decided from Label1, so every caller writes the value text before calling this.
    const bool valueShown = d.p.Label1 != NoDataText && d.p.Label1 != ErrorText;
    status(d, ValueStatus::NoOwnStatus, running);
    if (!valueShown)
        d.p.Label2 = NoDataText;
}

// A value that may be the device's error mark.
void errorOr(DevicePanel& p, std::int32_t v, std::string (*format)(std::int32_t)) {
    // No-data is checked before the error mark. In the normal case only Label1 is set, and the
    // judgement comes from the caller's status call.
    if (noData(v)) {
        bothNoData(p);
    } else if (v == DeviceError) {
        p.Label1 = ErrorText;
        p.Label2 = NoDataText;
    } else {
        p.Label1 = format(v);
    }
}

void resistanceText(DevicePanel& p, float r) {
    if (noData(r))
        bothNoData(p);
    else
        p.Label1 = FormatResistance(r);
}

} // namespace

void DrawVoltage(PanelDraw d) {
    const DeviceState& st = d.state;
    DevicePanel& p = d.p;
    // The line lamp blinks from tick 0 with a half period of 30 ticks, 3 s at 100 ms per tick.
    d.blinks.line.setRhythm(0, 30);
    if (noData(st.Voltage)) {
        p.Label3 = p.Label4 = NoDataText;
        p.GB_U_colour = Colour::Teal;
    } else {
        p.Label3 = FormatVoltage(st.Voltage);
        // A negative VoltageStatus is the alarm. The frame stays Teal while no measurement runs,
        // whatever the status, but Label4 still shows the judgement.
        const bool alarm = st.VoltageStatus < 0;
        p.GB_U_colour = !st.VoltageRunning ? Colour::Teal : alarm ? Colour::Red : Colour::Lime;
        p.Label4 = alarm ? "АВАРИЯ!" : "норма";
    }
    // Stubs 50 and 30 wide enter the voltage group. The risers start level with the stubs, and the
    // incoming wires move only when the switch selects a pair.
    StubsAt(p, Design::GB_U, 50, 30);
    p.RegLine[2].Top = p.RegLine[0].Top;
    p.RegLine[3].Top = p.RegLine[1].Top;
    if (const auto pair = SelectedPair(st, d.s))
        BringIn(p, *pair);
}

void DrawGeneratorWires(PanelDraw d) {
    DevicePanel& p = d.p;
    auto& r = p.RegLine;
    // Centred as if the generator group had the height of GB_RX.
    r[0].Top = Design::GB_Gen.Top + Design::GB_RX.Height / 2 - 7;
    r[1].Top = Design::GB_Gen.Top + Design::GB_RX.Height / 2 + 7;
    StubWidths(p, 30, 50);
    const auto pair = SelectedPair(d.state, d.s);
    if (d.state.Line == 1) {
        if (pair) {
            r[0].Top = pair->P->Top - Design::Panel5Top;
            r[1].Top = pair->Q->Top - Design::Panel5Top;
            r[0].Height = pair->P->Height;
            r[1].Height = pair->Q->Height;
        }
        for (int i : {0, 1}) {
            r[i].Left = -5;
            r[i].Width = Design::Panel5Width + 10;
        }
        for (int i : {2, 3, 4, 5})
            r[i].visible = false;
    } else if (d.state.Line == 2 || d.state.Line == 3) {
        if (pair)
            BringIn(p, *pair);
        // Here the risers start at the incoming wires' tops. Without a pair, RegLine4/5 keep
        // whatever Top they already had.
        r[2].Top = r[4].Top;
        r[3].Top = r[5].Top;
    }
}

// The caller supplies the caption, the status code and the running flag, since these differ
// between modes 2, 4 and 6.
void DrawResistance(PanelDraw d, const char* caption, int st, bool running) {
    d.p.GB_RX = caption;
    resistanceText(d.p, d.state.Resistance);
    status(d, st, running);
}

void DrawCapacitance(PanelDraw d, bool perKm) {
    const DeviceState& st = d.state;
    d.p.GB_RX = perKm ? "Пог.Емкость" : "Емкость";
    // The two values live in separate fields, and only the per-km one has a status of its own.
    const std::int32_t v = perKm ? st.LineCapacitance : st.Capacitance;
    if (noData(v))
        bothNoData(d.p);
    else
        d.p.Label1 = perKm ? FormatLineCapacitance(v) : FormatCapacitance(v);
    if (perKm)
        status(d, st.LineCapacitanceStatus, st.CapacitanceRunning);
    else
        statusWithoutOwn(d, st.CapacitanceRunning);
}

// The asymmetry's running state is the CapacitanceFindRunning flag.
void DrawAsymmetry(PanelDraw d) {
    d.p.GB_RX = "Асимметрия";
    errorOr(d.p, d.state.Asymmetry, FormatAsymmetry);
    status(d, d.state.AsymmetryStatus, d.state.CapacitanceFindRunning);
}

void DrawBreak(PanelDraw d, bool running) {
    d.p.GB_RX = "Разрыв жилы";
    errorOr(d.p, d.state.BreakDistance, FormatBreakDistance);
    statusWithoutOwn(d, running);
}

// Picks the display from which values are present. Neither value gives the loop caption with no
// data, and no asymmetry gives the loop resistance. Otherwise a present difference is shown, else
// the asymmetry. Every branch passes running as true.
void DrawLoopDifferenceOrAsymmetry(PanelDraw d) {
    const DeviceState& st = d.state;
    DevicePanel& p = d.p;
    if (noData(st.Resistance) && noData(st.Asymmetry)) {
        p.GB_RX = "Шлейф";
        bothNoData(p);
        statusWithoutOwn(d, true);
    } else if (noData(st.Asymmetry)) {
        p.GB_RX = "Шлейф";
        p.Label1 = FormatResistance(st.Resistance);
        status(d, st.ResistanceStatus, true);
    } else if (!noData(st.ResistanceDifference)) {
        // The difference wins over the asymmetry.
        p.GB_RX = "Разность";
        p.Label1 = FormatDifference(st.ResistanceDifference);
        status(d, ValueStatus::NoOwnStatus, true);
    } else {
        p.GB_RX = "Асимметрия";
        errorOr(p, st.Asymmetry, FormatAsymmetry);
        status(d, st.AsymmetryStatus, true);
    }
}

void DrawInsulationOrBreak(PanelDraw d) {
    const DeviceState& st = d.state;
    // Insulation is shown only with a resistance and no break distance. A break distance, or
    // neither value, goes to the break display, which in the latter case shows no data in both
    // labels.
    if (!noData(st.Resistance) && noData(st.BreakDistance)) {
        d.p.GB_RX = "Изоляция";
        d.p.Label1 = FormatResistance(st.Resistance);
        status(d, st.ResistanceStatus, true);
        return;
    }
    d.p.GB_RX = "Разрыв жилы";
    errorOr(d.p, st.BreakDistance, FormatBreakDistance);
    statusWithoutOwn(d, true);
}

} // namespace monitor
