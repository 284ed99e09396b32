// ZELview's port layer over serial::Port. Results are small integer codes: 0 success,
// -1 the port did not open (busy or absent), -7 its set-up failed; -8 is the window's code
// for a port choice that is not valid.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "monitor/DebugLog.h"
#include "serial/Port.h"

namespace monitor {

namespace PortCode {
inline constexpr int Ok = 0;
inline constexpr int NoAccess = -1;
inline constexpr int SetupFailed = -7;
inline constexpr int InvalidPort = -8;
} // namespace PortCode

// What a failing port operation said (for the "LastError" box).
struct PortFailure {
    int code = 0;
    std::string text;
};

class DevicePort {
  public:
    DevicePort(serial::PortProvider& ports, DebugLog& debugLog) : ports_(ports), debugLog_(debugLog) {}

    // Opens and configures the port: 115200 bit/s, 8 data bits, no parity, one stop bit,
    // DTR and RTS on, no flow control. A failed set-up closes the port again.
    int open(const std::string& name);
    bool isOpen() const { return port_ != nullptr; }
    // Why the last open did not give a working port: the code and text of the open or of the
    // set-up step that failed (code 0 when the port works).
    const PortFailure& openFailure() const { return openFailure_; }

    // Reads everything queued: 1 with the bytes appended to `out`, 0 when nothing came,
    // -1 when the queue could not be queried (`failure` says why). Bytes are never
    // discarded: what is not read now is read by the next call.
    int readAvailable(std::string& out, PortFailure& failure);

    // Writes the bytes one at a time, then CR when bit 0 of `flags` is set. False at the
    // first byte that does not go out (the rest is not sent) or at once for empty text.
    bool sendText(std::string_view text, unsigned flags);

    // Purges both queues and closes the port.
    void close();

  private:
    int setUp();
    int setUpFailed(const serial::Status& status);

    serial::PortProvider& ports_;
    DebugLog& debugLog_;
    std::unique_ptr<serial::Port> port_;
    PortFailure openFailure_;
};

} // namespace monitor
