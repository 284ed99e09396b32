// What the Vantel windows need from outside: ports, message boxes, the clock and a few limits.
// The program passes the real ones; tests pass virtual ports, recording boxes and short limits.
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/StartDirectory.h"
#include "serial/Port.h"
#include "terminal/MakerInfo.h"
#include "terminal/WorkCharLog.h"

#include <QDateTime>
#include <functional>

namespace terminal {

struct VantelServices {
    serial::PortProvider* ports = nullptr;
    platform::MessageBoxes* boxes = nullptr;
    platform::StartDirectory startDirectory;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    MakerInfo maker;
    // A write that cannot finish (CTS held off under handshake) gives up after this many
    // milliseconds plus twice the time the bytes need on the line.
    int writeTimeoutMs = 5000;
    // The WorkChar log reaches the disk at least this often.
    int logFlushMs = 1000;
    // How the WorkChar log reaches its file (write(2) when empty); tests make it fail.
    WorkCharLog::Writer workCharWriter;
};

} // namespace terminal
