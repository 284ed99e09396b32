// Translation between the line settings record and termios flags. Speed and the DTR/RTS lines
// are handled by the port itself; this is only the frame format, flow control and raw mode.
#pragma once

#include "serial/Port.h"

#include <termios.h>

namespace serial {

// Raw byte-for-byte mode: no echo, no line editing, no translation, reads never block.
void makeRaw(termios& tio);

// Data bits, parity, stop bits and CTS/RTS handshake into `tio`, which is also made raw.
void encodeFrame(const LineSettings& settings, termios& tio);

// Data bits, parity, stop bits and the handshake flag as `tio` holds them; other fields of
// `out` are left alone.
void decodeFrame(const termios& tio, LineSettings& out);

} // namespace serial
