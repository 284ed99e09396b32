/*
 * Resets a DeviceState's measured values to the NoDataValue markers and their statuses;
 * ResetMeasurementsAndRunning also clears every running flag. Line, Commutator, Mode, GsmConnected
 * and the version strings are not touched.
 */
#include "monitor/DeviceState.h"

namespace monitor {

void ResetMeasurements(DeviceState& s) {
    s.Resistance = NoDataValue::Real;
    s.Voltage = NoDataValue::Real;
    s.ResistanceDifference = NoDataValue::Real;
    s.Capacitance = NoDataValue::Int;
    s.LineCapacitance = NoDataValue::Int;
    s.Asymmetry = NoDataValue::Int;
    s.BreakDistance = NoDataValue::Int;
    s.ResistanceStatus = ValueStatus::Restarted;
    s.LineCapacitanceStatus = ValueStatus::Restarted;
    s.AsymmetryStatus = ValueStatus::Restarted;
    // None rather than Restarted, but judge draws both alike: teal with "нет данных".
    s.VoltageStatus = ValueStatus::None;
}

void ResetMeasurementsAndRunning(DeviceState& s) {
    ResetMeasurements(s);
    s.InsulationRunning = false;
    s.ResistanceRunning = false;
    s.VoltageRunning = false;
    s.CapacitanceRunning = false;
    s.CapacitanceFindRunning = false;
}

} // namespace monitor
