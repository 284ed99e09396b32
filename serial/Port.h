// The serial port operations both programs use: one interface, a termios backend for Linux
// terminal devices, a network backend for serial servers (rfc2217://HOST:PORT) and an in-memory
// virtual cable for tests. No Qt, no exceptions: every operation returns a Status that carries
// the system's error code and text on failure.
#pragma once

#include "serial/DeviceArrivals.h"
#include "serial/PortIdentity.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace serial {

// Result of one operation. `code` is an errno value (0 on success); `text` is strerror(code)
// or a sentence of our own where the failure is not a system error.
struct Status {
    int code = 0;
    std::string text;

    explicit operator bool() const { return code == 0; }
    static Status ok() { return {}; }
    static Status fromErrno(int err);                        // text = strerror(err)
    static Status failure(int err, std::string explanation); // our own text, errno-like code
};

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
// Mirrors the driver's RTS/DTR control fields: off, on, or driven by the handshake.
enum class RtsControl { Disable, Enable, Handshake };
enum class DtrControl { Disable, Enable, Handshake };

// The line settings record. Callers read it, change one field and write it back.
struct LineSettings {
    std::uint32_t baudRate = 9600;
    int dataBits = 8;
    Parity parity = Parity::None;
    StopBits stopBits = StopBits::One;
    bool ctsOutputFlow = false; // output waits for CTS (CTS/RTS handshake)
    RtsControl rtsControl = RtsControl::Enable;
    DtrControl dtrControl = DtrControl::Enable;

    bool operator==(const LineSettings&) const = default;
};

struct ModemLines {
    bool cts = false;
    bool dsr = false;
    bool ring = false;
    bool dcd = false;
    bool operator==(const ModemLines&) const = default;
};

enum PurgeFlags : unsigned { PurgeInput = 1, PurgeOutput = 2, PurgeBoth = 3 };

enum class WaitResult { Ready, Timeout, Closed, Failed };

// One open port. Threading: one reader thread may sit in waitForInput/queuedInput/read while
// the GUI thread (or a sender thread) writes, changes settings, reads the lines and closes.
// close() from any thread wakes a waiter (it returns Closed) and blocks until no other
// operation is still using the device, so nothing ever reads from a closed descriptor. Every
// operation on a closed port fails with ECANCELED (also a write or drain that close() cut
// short); waitForInput returns Closed.
class Port {
  public:
    virtual ~Port() = default;

    virtual const std::string& name() const = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;

    virtual Status readSettings(LineSettings& out) = 0;
    virtual Status writeSettings(const LineSettings& settings) = 0;
    // Driver queue sizes; may do nothing on Linux.
    virtual Status setQueueSizes(std::size_t input, std::size_t output) = 0;

    // Waits until input is queued, the timeout (ms, -1 = forever) passes, or the port is closed.
    virtual WaitResult waitForInput(int timeoutMs, Status* failure = nullptr) = 0;
    // Lets `timeoutMs` of the line's time pass without looking at input, so a reader of a stream
    // takes what came meanwhile in one read: Timeout when the time is over, Closed when
    // interrupted (the interrupt is taken, as by waitForInput) or closed. A lost device shows
    // at the next read or wait, not here.
    virtual WaitResult rest(int timeoutMs) = 0;
    // Ends a pending waitForInput with Closed without closing the port (for stopping a reader).
    // With no wait running, the next waitForInput returns Closed at once: each interrupt ends
    // exactly one wait, so a reader loop that checks its stop flag and then waits always stops.
    virtual void interruptWait() = 0;
    // Forgets an interrupt that no wait has taken: a reader that saw its stop request before it
    // waited again leaves one behind, and it would end the next reader's first wait at once.
    // Call only while no wait runs.
    virtual void clearInterrupt() = 0;
    virtual Status queuedInput(std::size_t& count) = 0;
    // Reads what is queued, at most `capacity` bytes, without blocking; `got` may be 0.
    virtual Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) = 0;
    // Writes all `count` bytes, blocking until done, the port closes, or `timeoutMs` passes
    // (-1 = no limit). `written` says how many went out; a timeout fails with ETIMEDOUT.
    virtual Status write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs = -1) = 0;
    virtual Status purge(unsigned flags) = 0;
    virtual Status drain() = 0;

    virtual Status modemLines(ModemLines& out) = 0;
    virtual Status setBreak(bool on) = 0;
};

// Opens a Linux terminal device exclusively (O_NOCTTY|O_NONBLOCK, TIOCEXCL, flock).
// Refuses what is not a serial-capable tty: non-character devices, /dev/tty, consoles,
// virtual consoles and the serial port that is the system console. A device another program
// holds fails with EBUSY, the text naming that program and its PID when /proc shows it.
std::unique_ptr<Port> openTerminalDevice(const std::string& path, Status& status);

// True for a name of the form rfc2217://HOST:PORT: a port on a network serial server.
bool isNetworkPortName(const std::string& name);
// Connects to a network serial server (Telnet COM port control, RFC 2217) and opens its port.
// Errors carry the system's reason: the resolver's text, ECONNREFUSED, ETIMEDOUT; ECANCELED
// soon after `cancelled` (may be null) turns true. Takes up to a few seconds: not on a GUI thread.
std::unique_ptr<Port> openNetworkPort(const std::string& name, Status& status,
                                      const std::atomic<bool>* cancelled = nullptr);

// The system's real serial devices (by path, e.g. /dev/ttyUSB0), sorted naturally,
// leaving out the system console and ports that do not open.
std::vector<std::string> listSerialDevices();

// How the programs reach ports: the real system, or virtual cables in tests.
class PortProvider {
  public:
    virtual ~PortProvider() = default;
    virtual std::unique_ptr<Port> open(const std::string& name, Status& status) = 0;
    // The same for a caller on another thread that may call the opening off: it gives up with
    // ECANCELED soon after `cancelled` turns true. A provider whose opening never waits need
    // not look at it.
    virtual std::unique_ptr<Port> openCancellable(const std::string& name, Status& status,
                                                  const std::atomic<bool>& cancelled) {
        (void)cancelled;
        return open(name, status);
    }
    virtual std::vector<std::string> list() = 0;

    // Finding a port again after its device went away. The defaults know only names: the port
    // is its name, present while list() names it, and returns are looked for now and then.
    virtual std::vector<PortEntry> describe();
    virtual PortIdentity identify(const std::string& name) { return PortIdentity::ofName(name); }
    // The name to open the port of `identity` by now; empty while its device is away.
    virtual std::string locate(const PortIdentity& identity);
    // Wakes its owner when a device may have appeared (see DeviceArrivals.h).
    virtual std::unique_ptr<DeviceArrivals> watchArrivals(const PortIdentity& identity, std::string& error);
};

// The real system's ports; tests may point it at a prepared tree (see SystemLayout.h).
class SystemPortProvider final : public PortProvider {
  public:
    SystemPortProvider() = default;
    explicit SystemPortProvider(SystemLayout layout) : layout_(std::move(layout)) {}

    std::unique_ptr<Port> open(const std::string& name, Status& status) override;
    std::unique_ptr<Port> openCancellable(const std::string& name, Status& status,
                                          const std::atomic<bool>& cancelled) override;
    std::vector<std::string> list() override;
    std::vector<PortEntry> describe() override;
    PortIdentity identify(const std::string& name) override;
    std::string locate(const PortIdentity& identity) override;
    std::unique_ptr<DeviceArrivals> watchArrivals(const PortIdentity& identity, std::string& error) override;

  private:
    SystemLayout layout_;
};

// Natural order for port names: ttyS2 before ttyS10.
bool naturalLess(const std::string& a, const std::string& b);

} // namespace serial
