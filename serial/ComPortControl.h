// The COM port control option of Telnet (RFC 2217): its commands, the values of each, and how
// they map onto this library's line settings and modem lines. No I/O.
#pragma once

#include "serial/Port.h"
#include "serial/TelnetCodec.h"

#include <cstdint>
#include <optional>

namespace serial::comport {

// Commands as the client sends them; the server answers with the same number plus 100.
enum Command : std::uint8_t {
    Signature = 0,
    SetBaudRate = 1,
    SetDataSize = 2,
    SetParity = 3,
    SetStopSize = 4,
    SetControl = 5,
    NotifyLineState = 6,
    NotifyModemState = 7,
    FlowControlSuspend = 8,
    FlowControlResume = 9,
    SetLineStateMask = 10,
    SetModemStateMask = 11,
    PurgeData = 12,
};
inline constexpr std::uint8_t ServerOffset = 100;

// Value 0 of the setting commands asks for the current value instead of setting one.
inline constexpr std::uint8_t Query = 0;

// Values of SET-CONTROL.
enum Control : std::uint8_t {
    FlowQuery = 0,
    FlowNone = 1,
    FlowXonXoff = 2,
    FlowHardware = 3,
    BreakQuery = 4,
    BreakOn = 5,
    BreakOff = 6,
    DtrQuery = 7,
    DtrOn = 8,
    DtrOff = 9,
    RtsQuery = 10,
    RtsOn = 11,
    RtsOff = 12,
};

// Values of PURGE-DATA: the server's buffer toward us, toward the device, or both.
inline constexpr std::uint8_t PurgeReceive = 1;
inline constexpr std::uint8_t PurgeTransmit = 2;

// Bits of NOTIFY-MODEMSTATE; the low four are change flags.
inline constexpr std::uint8_t ModemCts = 0x10;
inline constexpr std::uint8_t ModemDsr = 0x20;
inline constexpr std::uint8_t ModemRing = 0x40;
inline constexpr std::uint8_t ModemDcd = 0x80;

// IAC SB COM-PORT-OPTION command value... IAC SE.
telnet::Bytes message(Command command, std::uint8_t value);
telnet::Bytes baudRateMessage(std::uint32_t baudRate);

std::uint8_t parityValue(Parity parity);
std::optional<Parity> parityFromValue(std::uint8_t value);
std::uint8_t stopSizeValue(StopBits stopBits);
std::optional<StopBits> stopBitsFromValue(std::uint8_t value);
ModemLines modemLinesFromState(std::uint8_t state);

// What the server's answers say about the line: applied to a settings record field by field.
// Returns false for an answer that is not about the settings (or not understood).
bool applyAnswer(std::uint8_t command, const telnet::Bytes& value, LineSettings& settings);

} // namespace serial::comport
