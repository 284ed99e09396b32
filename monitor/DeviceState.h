// Everything the monitor knows about the line-test device, as reported by its log.
#pragma once

#include <cstdint>
#include <string>

namespace monitor {

// Marks a value the device has not (or not validly) reported. Displays compare for equality.
struct NoDataValue {
    static constexpr std::int32_t Int = -9999999;
    static constexpr float Real = -9999999.0f;
};

// The judgement the device attached to a value.
namespace ValueStatus {
inline constexpr int Normal = 1;
inline constexpr int Attention = 2;
inline constexpr int Alarm = -1;
inline constexpr int DangerousVoltage = -2;
inline constexpr int Restarted = -3;
inline constexpr int None = 0;
inline constexpr int NoOwnStatus = -4; // display only: a value without a status of its own
} // namespace ValueStatus

// Texts are UTF-8.
inline constexpr const char* NoDataText = "нет данных";

struct DeviceState {
    int Line = 0;       // 0 no line, 1-3
    int Commutator = 0; // 0 off, 1-7 switch position
    int Mode = 0;       // 0-14 measuring mode
    bool GsmConnected = false;

    float Resistance = NoDataValue::Real; // kOhm
    int ResistanceStatus = ValueStatus::None;
    float Voltage = NoDataValue::Real; // V
    int VoltageStatus = ValueStatus::None;
    float ResistanceDifference = NoDataValue::Real;  // kOhm
    std::int32_t Capacitance = NoDataValue::Int;     // nF
    std::int32_t LineCapacitance = NoDataValue::Int; // nF/km
    int LineCapacitanceStatus = ValueStatus::None;
    std::int32_t Asymmetry = NoDataValue::Int; // percent
    int AsymmetryStatus = ValueStatus::None;
    std::int32_t BreakDistance = NoDataValue::Int; // m

    bool InsulationRunning = false;
    bool ResistanceRunning = false;
    bool VoltageRunning = false;
    bool CapacitanceRunning = false;
    bool CapacitanceFindRunning = false;

    std::string DeviceVersion = NoDataText;
    std::string AtmegaVersion = NoDataText;
    std::string HardVersion = NoDataText;
};

// Measured values to no data; the three judged statuses to "restarted", the voltage's to none.
void ResetMeasurements(DeviceState& state);

// ResetMeasurements plus every running flag cleared (what Start does to the state).
void ResetMeasurementsAndRunning(DeviceState& state);

} // namespace monitor
