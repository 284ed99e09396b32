// Line settings, modem lines and BREAK of a terminal device.
#include "serial/TermiosPort.h"

#include "serial/BaudRates.h"
#include "serial/CustomSpeed.h"
#include "serial/SettingsValidation.h"
#include "serial/TermiosFlags.h"

#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstdlib>

namespace serial {

namespace {

// Returned by each method here whose gate visit is refused, which happens once the port is
// closing.
Status closedStatus() {
    return Status::failure(ECANCELED, "порт закрыт");
}

// Returned when the driver accepted the settings call without error but did not keep what was
// asked.
Status unsupported() {
    return Status::failure(EINVAL, "устройство не поддерживает эту настройку");
}

// A UART divides its clock: a speed within this many per mille of the request is taken as set.
constexpr long SpeedTolerancePerMille = 30;

// The difference is scaled by 1000 rather than dividing, so no rounding is lost. For example, if
// 115200 is wanted, the limit is 115200 * 30 / 1000 = 3456, so an actual 112500 (off by 2700)
// passes and 111111 (off by 4089) does not. A wanted speed of 0 only accepts exactly 0.
bool speedClose(std::uint32_t actual, std::uint32_t wanted) {
    const long difference = std::labs(static_cast<long>(actual) - static_cast<long>(wanted));
    return difference * 1000 <= static_cast<long>(wanted) * SpeedTolerancePerMille;
}

// A standard speed goes into the termios and is applied together with the frame in one tcsetattr.
// Any other speed is applied by setCustomSpeed after the frame is written. The result is an errno
// value, or 0.
int setSpeed(int fd, termios& tio, std::uint32_t bitsPerSecond) {
    const auto standard = standardSpeed(bitsPerSecond);
    if (standard) {
        ::cfsetispeed(&tio, *standard);
        ::cfsetospeed(&tio, *standard);
    }
    // errno is read straight away, before any later call can change it.
    if (::tcsetattr(fd, TCSANOW, &tio) != 0)
        return errno;
    return standard ? 0 : setCustomSpeed(fd, bitsPerSecond);
}

// Whether the driver kept what was asked: a pseudo-terminal, for one, forces 8 data bits and
// no parity without reporting an error.
bool tookSettings(int fd, const LineSettings& wanted) {
    termios now{};
    std::uint32_t speed = 0;
    if (::tcgetattr(fd, &now) != 0 || readActualSpeed(fd, speed) != 0)
        return false;
    // Starting from `wanted` keeps any fields that decodeFrame does not fill, so only the decoded
    // ones can differ.
    LineSettings got = wanted;
    decodeFrame(now, got);
    // Either CTS output flow or RTS handshake is expected to show as the one decoded handshake
    // flag.
    const bool handshake = wanted.ctsOutputFlow || wanted.rtsControl == RtsControl::Handshake;
    return got.dataBits == wanted.dataBits && got.parity == wanted.parity && got.stopBits == wanted.stopBits &&
           got.ctsOutputFlow == handshake && speedClose(speed, wanted.baudRate);
}

Status setLine(int fd, int line, bool on) {
    // TIOCMBIS raises the bits given in `line` and TIOCMBIC lowers them. Other modem lines are
    // left as they are.
    if (::ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &line) == 0)
        return Status::ok();
    // A pseudo-terminal has no modem lines; the request is remembered all the same.
    if (errno == ENOTTY || errno == EINVAL)
        return Status::ok();
    return Status::fromErrno(errno);
}

} // namespace

// The device is queried before the lock is taken. Each field keeps its default (Enable) unless the
// device reports otherwise, so if TIOCMGET fails, as on a pseudo-terminal, only the handshake flag
// can change the defaults.
void TermiosPort::rememberInitialLines() {
    termios tio{};
    const bool handshake = ::tcgetattr(fd_, &tio) == 0 && (tio.c_cflag & CRTSCTS) != 0;
    int lines = 0;
    const bool known = ::ioctl(fd_, TIOCMGET, &lines) == 0;
    std::lock_guard lock(settingsMutex_);
    ctsOutputFlow_ = handshake;
    if (handshake)
        rtsControl_ = RtsControl::Handshake;
    else if (known && (lines & TIOCM_RTS) == 0)
        rtsControl_ = RtsControl::Disable;
    if (known && (lines & TIOCM_DTR) == 0)
        dtrControl_ = DtrControl::Disable;
}

Status TermiosPort::readSettings(LineSettings& out) {
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    termios tio{};
    std::uint32_t speed = 0;
    if (::tcgetattr(fd_, &tio) != 0)
        return Status::fromErrno(errno);
    if (const int err = readActualSpeed(fd_, speed); err != 0)
        return Status::fromErrno(err);
    LineSettings result;
    decodeFrame(tio, result);
    result.baudRate = speed;
    std::lock_guard lock(settingsMutex_);
    const bool handshake = result.ctsOutputFlow;
    // CTS flow is reported only while the device shows a handshake, and not when the only thing
    // asked was RTS handshake. For example, asking ctsOutputFlow=false with rtsControl=Handshake
    // reads back as false / Handshake.
    result.ctsOutputFlow = handshake && (ctsOutputFlow_ || rtsControl_ != RtsControl::Handshake);
    result.rtsControl = rtsControl_;
    // If the device no longer shows a handshake, a remembered RTS handshake is reported as Enable.
    if (!handshake && rtsControl_ == RtsControl::Handshake)
        result.rtsControl = RtsControl::Enable;
    result.dtrControl = dtrControl_;
    out = result;
    return Status::ok();
}

Status TermiosPort::writeSettings(const LineSettings& settings) {
    // Validation comes before the gate, so bad settings fail even on a closed port.
    if (Status valid = validateLineSettings(settings); !valid)
        return valid;
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    // The lock is held across both steps and the update of the remembered fields, so concurrent
    // writers cannot leave the remembered lines different from what was applied. If applyLines
    // fails, the new frame stays on the device but the remembered fields keep their old values.
    std::lock_guard lock(settingsMutex_);
    if (Status applied = applyFrameAndSpeed(settings); !applied)
        return applied;
    if (Status lines = applyLines(settings); !lines)
        return lines;
    ctsOutputFlow_ = settings.ctsOutputFlow;
    rtsControl_ = settings.rtsControl;
    dtrControl_ = settings.dtrControl;
    return Status::ok();
}

// Writes frame, handshake and speed; when the driver does not take them, puts back what was
// there before and fails.
Status TermiosPort::applyFrameAndSpeed(const LineSettings& settings) {
    // This snapshot of the frame and speed is what the rollback below restores.
    termios before{};
    std::uint32_t speedBefore = 0;
    if (::tcgetattr(fd_, &before) != 0)
        return Status::fromErrno(errno);
    if (const int err = readActualSpeed(fd_, speedBefore); err != 0)
        return Status::fromErrno(err);
    termios wanted = before;
    encodeFrame(settings, wanted);
    if (const int err = setSpeed(fd_, wanted, settings.baudRate); err != 0)
        return Status::fromErrno(err);
    if (tookSettings(fd_, settings))
        return Status::ok();
    // A standard previous speed is restored inside `before`; only a custom one needs
    // setCustomSpeed again. The outcome of the rollback is not checked, and the call still fails
    // as unsupported.
    if (::tcsetattr(fd_, TCSANOW, &before) == 0 && !standardSpeed(speedBefore))
        setCustomSpeed(fd_, speedBefore);
    return unsupported();
}

Status TermiosPort::applyLines(const LineSettings& settings) {
    // DTR is set first; if it fails, RTS is left untouched. Any setting other than Disable raises
    // the line.
    if (Status dtr = setLine(fd_, TIOCM_DTR, settings.dtrControl != DtrControl::Disable); !dtr)
        return dtr;
    return setLine(fd_, TIOCM_RTS, settings.rtsControl != RtsControl::Disable);
}

Status TermiosPort::modemLines(ModemLines& out) {
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    int lines = 0;
    // Unlike setLine, a device without modem lines makes this fail with its errno.
    if (::ioctl(fd_, TIOCMGET, &lines) != 0)
        return Status::fromErrno(errno);
    out.cts = (lines & TIOCM_CTS) != 0;
    out.dsr = (lines & TIOCM_DSR) != 0;
    out.ring = (lines & TIOCM_RI) != 0;
    out.dcd = (lines & TIOCM_CD) != 0;
    return Status::ok();
}

Status TermiosPort::setBreak(bool on) {
    GateVisit visit(gate_);
    if (!visit)
        return closedStatus();
    // TIOCSBRK holds BREAK until TIOCCBRK clears it.
    if (::ioctl(fd_, on ? TIOCSBRK : TIOCCBRK) != 0)
        return Status::fromErrno(errno);
    return Status::ok();
}

} // namespace serial
