/*
 * Wraps a serial::Port taken from a PortProvider. open gets the port, records the outcome in
 * openFailure_, and runs setUp, which sets the queue sizes and then reads, edits and writes back
 * the line settings. Any failure during set-up records its status and closes the port.
 * readAvailable and sendText do nothing while port_ is empty. close purges, drains and releases
 * the port.
 */
#include "monitor/DevicePort.h"

namespace monitor {
namespace {

constexpr std::size_t QueueSize = 4096;
constexpr int ByteWriteTimeoutMs = 1000; // no flow control: a byte that takes longer is lost

} // namespace

int DevicePort::open(const std::string& name) {
    serial::Status status;
    port_ = ports_.open(name, status);
    // This is recorded on every attempt, before the check, so it always describes the most recent
    // open.
    openFailure_ = {status.code, status.text};
    // A null port and a failing status both give NoAccess. reset drops a port object that came
    // back with a failing status.
    if (!port_ || !status) {
        port_.reset();
        return PortCode::NoAccess;
    }
    const int result = setUp();
    if (result != PortCode::Ok)
        close();
    return result;
}

int DevicePort::setUp() {
    // Only the first two steps write to the debug log; a failure in writeSettings only updates
    // openFailure_.
    if (const serial::Status st = port_->setQueueSizes(QueueSize, QueueSize); !st) {
        debugLog_.append("Init SetupComm GetLastError()=" + std::to_string(st.code));
        return setUpFailed(st);
    }
    serial::LineSettings settings;
    // The current settings are read first, so fields not assigned below keep their values.
    if (const serial::Status st = port_->readSettings(settings); !st) {
        debugLog_.append("Init BuildCommDCB GetLastError()=" + std::to_string(st.code));
        return setUpFailed(st);
    }
    settings.baudRate = 115200;
    settings.dataBits = 8;
    settings.parity = serial::Parity::None;
    settings.stopBits = serial::StopBits::One;
    settings.ctsOutputFlow = false;
    settings.dtrControl = serial::DtrControl::Enable;
    settings.rtsControl = serial::RtsControl::Enable;
    if (const serial::Status st = port_->writeSettings(settings); !st)
        return setUpFailed(st);
    return PortCode::Ok;
}

int DevicePort::setUpFailed(const serial::Status& status) {
    openFailure_ = {status.code, status.text};
    return PortCode::SetupFailed;
}

int DevicePort::readAvailable(std::string& out, PortFailure& failure) {
    if (!port_)
        return 0;
    std::size_t queued = 0;
    if (const serial::Status st = port_->queuedInput(queued); !st) {
        failure = {st.code, st.text};
        return -1;
    }
    if (queued == 0)
        return 0;
    const std::size_t base = out.size();
    // The string grows by the queued count and then shrinks to what was read. Example: 10 bytes in
    // out, 20 queued, 12 read: the size is 30, then 22.
    out.resize(base + queued);
    std::size_t got = 0;
    // A failed read leaves the bytes queued for the next poll; whatever was taken from the
    // queue is kept, even after a failure part-way.
    port_->read(reinterpret_cast<std::uint8_t*>(out.data() + base), queued, got);
    out.resize(base + got);
    // A read that took nothing returns 0, not -1, even if it failed.
    return got > 0 ? 1 : 0;
}

bool DevicePort::sendText(std::string_view text, unsigned flags) {
    if (text.empty() || !port_)
        return false;
    auto sendByte = [this](std::uint8_t b) {
        std::size_t written = 0;
        return port_->write(&b, 1, written, ByteWriteTimeoutMs) && written == 1;
    };
    for (char c : text)
        if (!sendByte(static_cast<std::uint8_t>(c)))
            return false;
    // CR is sent only after every byte of the text went out.
    if (flags & 1u)
        return sendByte('\r');
    return true;
}

void DevicePort::close() {
    if (!port_)
        return;
    // Queues are purged and output drained before the port is closed and released.
    port_->purge(serial::PurgeBoth);
    port_->drain();
    port_->close();
    port_.reset();
}

} // namespace monitor
