/*
 * Converts between the frame fields of LineSettings and termios control flags in both directions,
 * and puts a termios record into raw mode. encodeFrame applies makeRaw first, so every frame
 * change also re-asserts raw mode.
 */
#include "serial/TermiosFlags.h"

#include <cerrno>

namespace serial {

namespace {

tcflag_t sizeFlag(int dataBits) {
    switch (dataBits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    // Any value outside 5 to 7 maps to eight bits, matching dataBitsOf's default.
    default:
        return CS8;
    }
}

int dataBitsOf(tcflag_t cflag) {
    switch (cflag & CSIZE) {
    case CS5:
        return 5;
    case CS6:
        return 6;
    case CS7:
        return 7;
    default:
        return 8;
    }
}

tcflag_t parityFlags(Parity parity) {
    switch (parity) {
    case Parity::None:
        return 0;
    case Parity::Odd:
        return PARENB | PARODD;
    case Parity::Even:
        return PARENB;
    // Mark and space use stick parity (CMSPAR), with PARODD selecting mark; parityOf reads the
    // same bits back.
    case Parity::Mark:
        return PARENB | CMSPAR | PARODD;
    case Parity::Space:
        return PARENB | CMSPAR;
    }
    return 0;
}

Parity parityOf(tcflag_t cflag) {
    if ((cflag & PARENB) == 0)
        return Parity::None;
    const bool odd = (cflag & PARODD) != 0;
    if ((cflag & CMSPAR) != 0)
        return odd ? Parity::Mark : Parity::Space;
    return odd ? Parity::Odd : Parity::Even;
}

} // namespace

void makeRaw(termios& tio) {
    tio.c_iflag &=
        ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK | IMAXBEL);
    tio.c_oflag &= ~OPOST;
    tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CLOCAL ignores the modem control lines and CREAD enables the receiver. VMIN and VTIME of 0
    // make read return at once with whatever is there.
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
}

void encodeFrame(const LineSettings& settings, termios& tio) {
    makeRaw(tio);
    // No separate input speed: a leftover one would keep the input at an earlier rate.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CIBAUD);
    tio.c_cflag |= sizeFlag(settings.dataBits) | parityFlags(settings.parity);
    if (settings.stopBits == StopBits::Two)
        tio.c_cflag |= CSTOPB;
    // Either ctsOutputFlow or an RTS handshake turns on CRTSCTS, but decodeFrame maps it back only
    // to ctsOutputFlow.
    if (settings.ctsOutputFlow || settings.rtsControl == RtsControl::Handshake)
        tio.c_cflag |= CRTSCTS;
}

void decodeFrame(const termios& tio, LineSettings& out) {
    out.dataBits = dataBitsOf(tio.c_cflag);
    out.parity = parityOf(tio.c_cflag);
    out.stopBits = (tio.c_cflag & CSTOPB) != 0 ? StopBits::Two : StopBits::One;
    out.ctsOutputFlow = (tio.c_cflag & CRTSCTS) != 0;
}

} // namespace serial
