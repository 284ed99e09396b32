/*
 * Recognises frames that must equal one fixed message text and runs that row's action on the
 * device state or the sink. Each row pairs a text with a plain function pointer. Template
 * instances bind a DeviceState member and a constant at compile time, so one small function serves
 * many rows. Start rows of the measurement timers set their running flag and clear old
 * measurements. Stop rows only clear the flag.
 */
#include "monitor/MessageRows.h"

#include <array>

namespace monitor {
namespace {

using Apply = void (*)(DeviceState&, FrameSink&, std::string_view);

// One table row: the exact frame text, tags included, and the action run when a frame equals it.
struct EqualsRow {
    std::string_view text;
    Apply apply;
};

// The notice between the opening tag and " <ZEL", so it begins with a space.
void memoNotice(DeviceState&, FrameSink& sink, std::string_view frame) {
    // Drops the 4 characters "ZEL>" and the 5 of " <ZEL": "ZEL> DT_HANG <ZEL" (17 characters)
    // gives " DT_HANG" (8).
    sink.addMemoLine(frame.substr(4, frame.size() - 9));
}

// Writes the compile-time Value into the int member Field points to; each table row that uses it
// gets its own instance.
template <int DeviceState::*Field, int Value> void setInt(DeviceState& s, FrameSink&, std::string_view) {
    s.*Field = Value;
}

// Reset is true on every Start row of this kind, so a new run begins without values from the
// previous one.
template <bool DeviceState::*Flag, bool Value, bool Reset>
void setRunning(DeviceState& s, FrameSink&, std::string_view) {
    s.*Flag = Value;
    if (Reset)
        ResetMeasurements(s);
}

void setConnected(DeviceState& s, FrameSink&, std::string_view) {
    s.GsmConnected = true;
}
void setDisconnected(DeviceState& s, FrameSink&, std::string_view) {
    s.GsmConnected = false;
}
// Still a match: ApplyEqualsRow returns true for it, although nothing changes.
void nothing(DeviceState&, FrameSink&, std::string_view) {}
// Used for a start row that has no running flag of its own.
void resetOnly(DeviceState& s, FrameSink&, std::string_view) {
    ResetMeasurements(s);
}

// Unlike memoNotice, logs the whole frame with its tags, and sets the three statuses to
// ValueStatus::None.
void i2cNotEnabled(DeviceState& s, FrameSink& sink, std::string_view frame) {
    InvalidateMeasurements(s, ValueStatus::None);
    sink.addMemoLine(frame);
}

// Short names that keep the template arguments in the table readable.
constexpr auto Line = &DeviceState::Line;
constexpr auto Commutator = &DeviceState::Commutator;
constexpr auto Mode = &DeviceState::Mode;

// Texts are compared byte for byte, so spacing matters: the two FIND rows have no space before
// "<ZEL" and match only frames without one. The size 47 must equal the number of rows: more rows
// fail to compile, and fewer leave trailing rows with empty text and a null action.
const std::array<EqualsRow, 47> Rows{{
    {"ZEL> SIM NOT FIND OR NOT REGISTRY <ZEL", memoNotice},
    {"ZEL> DT_HANG <ZEL", memoNotice},
    {"ZEL> DT_HANGDTMF <ZEL", memoNotice},
    {"ZEL> DT_HANG_Signal_Level <ZEL", memoNotice},
    {"ZEL> SimpleReset <ZEL", memoNotice},
    {"ZEL> LINE OFF <ZEL", setInt<Line, 0>},
    {"ZEL> LINE 1 <ZEL", setInt<Line, 1>},
    {"ZEL> LINE 2 <ZEL", setInt<Line, 2>},
    {"ZEL> LINE 3 <ZEL", setInt<Line, 3>},
    {"ZEL> COMMUTATOR: OFF <ZEL", setInt<Commutator, 0>},
    {"ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL", setInt<Commutator, 1>},
    {"ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL", setInt<Commutator, 2>},
    {"ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL", setInt<Commutator, 3>},
    {"ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL", setInt<Commutator, 4>},
    {"ZEL> COMMUTATOR: SELECT *A+ground_and_B* <ZEL", setInt<Commutator, 5>},
    {"ZEL> COMMUTATOR: SELECT *B+ground_and_A* <ZEL", setInt<Commutator, 6>},
    {"ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL", setInt<Commutator, 7>},
    {"ZEL> MODE EXTERNAL DEVICE <ZEL", setInt<Mode, 0>},
    {"ZEL> MODE METER VOLTAGE <ZEL", setInt<Mode, 1>},
    {"ZEL> MODE METER INSULATION RESISTANCE <ZEL", setInt<Mode, 2>},
    {"ZEL> MODE GENERATOR ON <ZEL", setInt<Mode, 3>},
    {"ZEL> MODE METER RESISTANCE <ZEL", setInt<Mode, 4>},
    {"ZEL> MODE FIND BREAK <ZEL", setInt<Mode, 5>},
    {"ZEL> MODE CMD_36 <ZEL", setInt<Mode, 6>},
    {"ZEL> MODE CMD_37 <ZEL", setInt<Mode, 7>},
    {"ZEL> MODE METER C <ZEL", setInt<Mode, 8>},
    {"ZEL> MODE METER C_L <ZEL", setInt<Mode, 9>},
    {"ZEL> MODE METER K_ASSIM FIND<ZEL", setInt<Mode, 10>},
    {"ZEL> MODE METER DISTANCE FIND<ZEL", setInt<Mode, 11>},
    {"ZEL> MODE CMD_45 <ZEL", setInt<Mode, 12>},
    {"ZEL> MODE CMD_46 <ZEL", setInt<Mode, 13>},
    {"ZEL> MODE CMD_47 <ZEL", setInt<Mode, 14>},
    {"ZEL> CONNECT OFF <ZEL", setDisconnected},
    {"ZEL> CONNECT ON <ZEL", setConnected},
    {"ZEL> Timer_Isol_Met_Stop <ZEL", setRunning<&DeviceState::InsulationRunning, false, false>},
    {"ZEL> Timer_Isol_Met_Start <ZEL", setRunning<&DeviceState::InsulationRunning, true, true>},
    {"ZEL> Timer_Resist_Met_Stop <ZEL", setRunning<&DeviceState::ResistanceRunning, false, false>},
    {"ZEL> Timer_Resist_Met_Start <ZEL", setRunning<&DeviceState::ResistanceRunning, true, true>},
    {"ZEL> Timer_FindBreak_Stop <ZEL", nothing},
    {"ZEL> Timer_FindBreak_Start <ZEL", resetOnly},
    {"ZEL> Timer_U_Met_Stop <ZEL", setRunning<&DeviceState::VoltageRunning, false, false>},
    {"ZEL> Timer_U_Met_Start <ZEL", setRunning<&DeviceState::VoltageRunning, true, true>},
    {"ZEL> Timer_C_Met_Stop <ZEL", setRunning<&DeviceState::CapacitanceRunning, false, false>},
    {"ZEL> Timer_C_Met_Start <ZEL", setRunning<&DeviceState::CapacitanceRunning, true, true>},
    {"ZEL> Timer_C_Find_Stop <ZEL", setRunning<&DeviceState::CapacitanceFindRunning, false, false>},
    {"ZEL> Timer_C_Find_Start <ZEL", setRunning<&DeviceState::CapacitanceFindRunning, true, true>},
    {"ZEL> I2C not enabled <ZEL", i2cNotEnabled},
}};

} // namespace

// Linear search; the first equal text runs its action and ends the search.
bool ApplyEqualsRow(std::string_view frame, DeviceState& state, FrameSink& sink) {
    // The texts differ from one another, so at most one row can equal the frame.
    for (const EqualsRow& row : Rows) {
        if (row.text == frame) {
            row.apply(state, sink, frame);
            return true;
        }
    }
    return false;
}

// Each value gets the no-data sentinel of its type, real or integer. Running flags, Line,
// Commutator and Mode stay as they are.
void InvalidateMeasurements(DeviceState& s, int status) {
    s.ResistanceStatus = status;
    s.LineCapacitanceStatus = status;
    s.AsymmetryStatus = status;
    s.Resistance = NoDataValue::Real;
    s.ResistanceDifference = NoDataValue::Real;
    s.Capacitance = NoDataValue::Int;
    s.LineCapacitance = NoDataValue::Int;
    s.Asymmetry = NoDataValue::Int;
    s.BreakDistance = NoDataValue::Int;
}

} // namespace monitor
