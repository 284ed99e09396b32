/*
 * Parses value frames through a table of nine rows. Each row names a prefix, an end marker, an
 * optional status field and a real or integer DeviceState field, all through member pointers.
 * ApplyValueRows runs every row in order on the same frame. A matching row replaces frame with its
 * value text, so the later rows search that shorter text.
 */
#include "monitor/ValueRows.h"

#include <array>
#include <string_view>

#include "monitor/NumberText.h"

namespace monitor {
namespace {

enum class Qualifiers { None, AlarmOnly, AlarmAndAttention };

struct ValueRow {
    std::string_view prefix;
    int DeviceState::*status; // nullptr: the row has no status
    Qualifiers qualifiers;
    std::string_view marker;
    float DeviceState::*real;           // set for real rows
    std::int32_t DeviceState::*integer; // set for integer rows
};

using S = DeviceState;
constexpr auto AA = Qualifiers::AlarmAndAttention;

const std::array<ValueRow, 9> Rows{{
    {"ZEL> Rx = ", &S::ResistanceStatus, AA, " kOm", &S::Resistance, nullptr},
    {"ZEL> LOOP_Rx = ", &S::ResistanceStatus, AA, " kOm", &S::Resistance, nullptr},
    {"ZEL> U = ", &S::VoltageStatus, Qualifiers::AlarmOnly, " V ", &S::Voltage, nullptr},
    {"ZEL> C = ", nullptr, Qualifiers::None, " nF", nullptr, &S::Capacitance},
    {"ZEL> Cp = ", &S::LineCapacitanceStatus, AA, " nFkm", nullptr, &S::LineCapacitance},
    {"ZEL> K_ASIMM = ", &S::AsymmetryStatus, AA, " prc ", nullptr, &S::Asymmetry},
    {"ZEL> L = ", nullptr, Qualifiers::None, " m ", nullptr, &S::BreakDistance},
    {"ZEL> CMD_37_K_ASIMM = ", &S::AsymmetryStatus, AA, " prc ", nullptr, &S::Asymmetry},
    {"ZEL> CMD_37_dRaRb = ", nullptr, Qualifiers::None, " kOm", &S::ResistanceDifference, nullptr},
}};

// ALARM wins over ATTENTION; AlarmOnly rows ignore ATTENTION, and a frame with neither word is
// Normal.
int judgement(std::string_view frame, Qualifiers q) {
    if (frame.find("ALARM") != std::string_view::npos)
        return ValueStatus::Alarm;
    if (q == Qualifiers::AlarmAndAttention && frame.find("ATTENTION") != std::string_view::npos)
        return ValueStatus::Attention;
    return ValueStatus::Normal;
}

// Converts the value text; false when it does not convert (the value is then no data).
bool storeValue(const ValueRow& row, std::string_view text, DeviceState& s) {
    if (row.real) {
        const auto v = ParseReal(text);
        // A failed parse stores the no-data value, so the previous value is replaced either way.
        s.*row.real = v.value_or(NoDataValue::Real);
        return v.has_value();
    }
    const auto v = ParseInteger(text);
    s.*row.integer = v.value_or(NoDataValue::Int);
    return v.has_value();
}

void applyRow(const ValueRow& row, std::string& frame, DeviceState& s) {
    const std::size_t at = frame.find(row.prefix);
    if (at == std::string::npos)
        return;
    // The status is set as soon as the prefix is found, even when the marker is missing and the
    // value stays as it was.
    if (row.status)
        s.*row.status = judgement(frame, row.qualifiers);
    const std::size_t marker = frame.find(row.marker);
    if (marker == std::string::npos)
        return;
    const std::size_t begin = at + row.prefix.size();
    // A marker in front of the value's start leaves an empty text, which does not convert.
    const std::string value(marker >= begin ? Trimmed(std::string_view(frame).substr(begin, marker - begin))
                                            : std::string_view());
    // A value that does not convert resets the status to None, overriding the judgement just made.
    if (!storeValue(row, value, s) && row.status)
        s.*row.status = ValueStatus::None;
    // For "ZEL> Rx = 1520.5 kOm ATTENTION <ZEL", ResistanceStatus becomes Attention, the trimmed
    // text "1520.5" is converted, and frame becomes that text, which no later prefix matches.
    frame = value;
}

} // namespace

void ApplyValueRows(std::string& frame, DeviceState& state) {
    for (const ValueRow& row : Rows)
        applyRow(row, frame, state);
}

} // namespace monitor
