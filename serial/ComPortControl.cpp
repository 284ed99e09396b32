/*
 * Builds RFC 2217 subnegotiation messages and maps between the option's byte values and the
 * library's line settings. applyAnswer folds each server answer into a LineSettings record, using
 * the value decoders below and applyControl for SET-CONTROL.
 */
#include "serial/ComPortControl.h"

namespace serial::comport {

telnet::Bytes message(Command command, std::uint8_t value) {
    telnet::Bytes out;
    telnet::appendSubnegotiation(telnet::OptionComPort, {command, value}, out);
    return out;
}

// For 115200 (0x0001C200) the value bytes are 00 01 C2 00, following the SET-BAUDRATE command
// byte.
telnet::Bytes baudRateMessage(std::uint32_t baudRate) {
    telnet::Bytes out;
    // Four bytes, most significant first.
    telnet::appendSubnegotiation(telnet::OptionComPort,
                                 {SetBaudRate, static_cast<std::uint8_t>(baudRate >> 24),
                                  static_cast<std::uint8_t>(baudRate >> 16), static_cast<std::uint8_t>(baudRate >> 8),
                                  static_cast<std::uint8_t>(baudRate)},
                                 out);
    return out;
}

std::uint8_t parityValue(Parity parity) {
    switch (parity) {
    case Parity::None:
        return 1;
    case Parity::Odd:
        return 2;
    case Parity::Even:
        return 3;
    case Parity::Mark:
        return 4;
    case Parity::Space:
        return 5;
    }
    // Reached only by a value outside the enumerators; it falls back to None's code.
    return 1;
}

std::optional<Parity> parityFromValue(std::uint8_t value) {
    switch (value) {
    case 1:
        return Parity::None;
    case 2:
        return Parity::Odd;
    case 3:
        return Parity::Even;
    case 4:
        return Parity::Mark;
    case 5:
        return Parity::Space;
    default:
        return std::nullopt;
    }
}

// The codes do not follow the number of stop bits: Two is 2 and one and a half is 3.
std::uint8_t stopSizeValue(StopBits stopBits) {
    switch (stopBits) {
    case StopBits::One:
        return 1;
    case StopBits::Two:
        return 2;
    case StopBits::OneAndHalf:
        return 3;
    }
    return 1;
}

std::optional<StopBits> stopBitsFromValue(std::uint8_t value) {
    switch (value) {
    case 1:
        return StopBits::One;
    case 2:
        return StopBits::Two;
    case 3:
        return StopBits::OneAndHalf;
    default:
        return std::nullopt;
    }
}

// The low change-flag bits are ignored: state 0x31 gives CTS and DSR on, ring and DCD off.
ModemLines modemLinesFromState(std::uint8_t state) {
    return ModemLines{(state & ModemCts) != 0, (state & ModemDsr) != 0, (state & ModemRing) != 0,
                      (state & ModemDcd) != 0};
}

namespace {

// Hardware flow puts RTS under handshake, and turning flow off returns a handshaking RTS to
// Enable. Explicit RTS on or off leaves RTS alone while it handshakes. Break and query values
// return false.
bool applyControl(std::uint8_t value, LineSettings& s) {
    switch (value) {
    case FlowNone:
    case FlowXonXoff:
        s.ctsOutputFlow = false;
        if (s.rtsControl == RtsControl::Handshake)
            s.rtsControl = RtsControl::Enable;
        return true;
    case FlowHardware:
        s.ctsOutputFlow = true;
        s.rtsControl = RtsControl::Handshake;
        return true;
    case DtrOn:
        s.dtrControl = DtrControl::Enable;
        return true;
    case DtrOff:
        s.dtrControl = DtrControl::Disable;
        return true;
    case RtsOn:
        if (s.rtsControl != RtsControl::Handshake)
            s.rtsControl = RtsControl::Enable;
        return true;
    case RtsOff:
        if (s.rtsControl != RtsControl::Handshake)
            s.rtsControl = RtsControl::Disable;
        return true;
    default:
        return false;
    }
}

} // namespace

// `command` is in the server's numbering, the client command plus ServerOffset: 101 with value 00
// 01 C2 00 sets baudRate to 115200. An empty value, a wrong length or a code outside the known set
// leaves `s` as it was and returns false.
bool applyAnswer(std::uint8_t command, const telnet::Bytes& value, LineSettings& s) {
    if (value.empty())
        return false;
    switch (command) {
    case ServerOffset + SetBaudRate:
        if (value.size() != 4)
            return false;
        s.baudRate = (std::uint32_t{value[0]} << 24) | (std::uint32_t{value[1]} << 16) |
                     (std::uint32_t{value[2]} << 8) | value[3];
        return true;
    case ServerOffset + SetDataSize:
        if (value[0] < 5 || value[0] > 8)
            return false;
        s.dataBits = value[0];
        return true;
    case ServerOffset + SetParity:
        if (auto parity = parityFromValue(value[0])) {
            s.parity = *parity;
            return true;
        }
        return false;
    case ServerOffset + SetStopSize:
        if (auto stop = stopBitsFromValue(value[0])) {
            s.stopBits = *stop;
            return true;
        }
        return false;
    case ServerOffset + SetControl:
        return applyControl(value[0], s);
    default:
        return false;
    }
}

} // namespace serial::comport
