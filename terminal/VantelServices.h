// What the Vantel windows need from outside: ports, message boxes, the clock and a few limits.
// The program passes the real ones; tests pass virtual ports, recording boxes and short limits.
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/StartDirectory.h"
#include "serial/Port.h"
#include "terminal/MakerInfo.h"
#include "terminal/WorkCharLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <cstdint>
#include <functional>

namespace terminal {

struct VantelServices {
    serial::PortProvider* ports = nullptr;
    platform::MessageBoxes* boxes = nullptr;
    platform::StartDirectory startDirectory;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    // The same clock as milliseconds since the epoch, read for every line the screen starts:
    // cheap, with no time zone worked out (that happens when the times are shown).
    std::function<std::int64_t()> nowMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    MakerInfo maker;
    // Where the window's own choices are remembered (an INI file; "Переподключать
    // автоматически"). Empty: nothing is remembered, as in tests.
    QString settingsPath;
    // A write gives up when the port has taken no byte for this many milliseconds (CTS held
    // off under handshake, a dead link); a slow link that keeps taking bytes never ends it.
    int writeTimeoutMs = 5000;
    // The WorkChar log reaches the disk at least this often.
    int logFlushMs = 1000;
    // How the WorkChar log reaches its file (write(2) when empty); tests make it fail.
    WorkCharLog::Writer workCharWriter;
    // Process-wide actions: the end of the program when the main window closes, and opening
    // the maker's web address in the desktop's browser. Tests record them instead.
    std::function<void()> quit = [] { QCoreApplication::quit(); };
    std::function<void(const QUrl&)> openLink = [](const QUrl& address) { QDesktopServices::openUrl(address); };
};

} // namespace terminal
