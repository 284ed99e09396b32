/*
 * Implements the caller side of the network serial port: each operation enters gate_, then works
 * under mutex_ on state it shares with the socket thread, which fills the input queue and the
 * answer counters. Data is escaped into output_ by write() and taken out of input_ by read().
 * Settings, purge and break go through exchange(), which sends one message together with the
 * answer kinds it expects. Every wait blocks on the condition variable changed_ and ends on what
 * it awaits or once stopping_ is set; waitForInput and rest also end on an interrupt.
 */
#include "serial/Rfc2217Port.h"

#include "serial/ComPortControl.h"
#include "serial/Deadline.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace serial {

namespace {

// Caps the escaped bytes waiting in output_; past it a writer waits for the socket thread to send.
// A chunk is sized by the room left: with 60 KiB pending, at most 4 KiB of data is queued next.
constexpr std::size_t OutputLimit = 64 * 1024;
// Interval at which drain() re-reads how much the socket still has to send.
constexpr int DrainPollMs = 5;

// Refuses a zero speed and data sizes outside 5 to 8 before anything is sent to the server.
Status checkSettings(const LineSettings& s) {
    if (s.baudRate == 0)
        return Status::failure(EINVAL, "скорость линии не может быть 0");
    if (s.dataBits < 5 || s.dataBits > 8)
        return Status::failure(EINVAL, "бит данных должно быть 5, 6, 7 или 8");
    return Status::ok();
}

// Only ctsOutputFlow counts as hardware flow here; an RTS handshake does not turn it on.
bool hardwareFlow(const LineSettings& s) {
    return s.ctsOutputFlow;
}

} // namespace

// Stopping takes precedence over a lost connection; while neither holds, lost_ is returned, and it
// is ok.
Status Rfc2217Port::unusable() const {
    if (stopping_)
        return Status::failure(ECANCELED, "порт закрыт");
    return lost_;
}

// Copies settings_ under the mutex, failing instead once the port is closing or the connection is
// gone.
Status Rfc2217Port::readSettings(LineSettings& out) {
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    std::lock_guard lock(mutex_);
    if (Status bad = unusable(); !bad)
        return bad;
    out = settings_;
    return Status::ok();
}

// Only fields that differ from the current copy are sent, all in one message, and answers records
// the kind each one waits for. A parity change alone yields one SetParity sub-negotiation with
// answers {ParityAnswer}; identical settings return ok with no traffic.
Status Rfc2217Port::writeSettings(const LineSettings& wanted) {
    if (Status invalid = checkSettings(wanted); !invalid)
        return invalid;
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    LineSettings now;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock, which is released again before exchange() runs.
        now = settings_;
    }
    telnet::Bytes message;
    std::vector<Answer> answers;
    // Appends one command to the combined message and records its answer kind, keeping both
    // vectors in the same order.
    auto ask = [&](const telnet::Bytes& part, Answer answer) {
        message.insert(message.end(), part.begin(), part.end());
        answers.push_back(answer);
    };
    using namespace comport;
    if (wanted.baudRate != now.baudRate)
        ask(baudRateMessage(wanted.baudRate), BaudAnswer);
    if (wanted.dataBits != now.dataBits)
        ask(comport::message(SetDataSize, static_cast<std::uint8_t>(wanted.dataBits)), DataSizeAnswer);
    if (wanted.parity != now.parity)
        ask(comport::message(SetParity, parityValue(wanted.parity)), ParityAnswer);
    if (wanted.stopBits != now.stopBits)
        ask(comport::message(SetStopSize, stopSizeValue(wanted.stopBits)), StopSizeAnswer);
    if (hardwareFlow(wanted) != hardwareFlow(now))
        ask(comport::message(SetControl, hardwareFlow(wanted) ? FlowHardware : FlowNone), FlowAnswer);
    // A server in front of a pseudo-terminal cannot set the lines and leaves these unanswered:
    // like a local pseudo-terminal, the port remembers what was asked.
    const telnet::Bytes lines = [&] {
        telnet::Bytes out;
        auto add = [&](const telnet::Bytes& part) { out.insert(out.end(), part.begin(), part.end()); };
        if (wanted.dtrControl != now.dtrControl)
            add(comport::message(SetControl, wanted.dtrControl == DtrControl::Disable ? DtrOff : DtrOn));
        // With RtsControl::Handshake no RTS line command is sent, though the value is still stored
        // after the exchange.
        if (wanted.rtsControl != now.rtsControl && wanted.rtsControl != RtsControl::Handshake)
            add(comport::message(SetControl, wanted.rtsControl == RtsControl::Disable ? RtsOff : RtsOn));
        return out;
    }();
    // The line commands go last and add no expected answer.
    message.insert(message.end(), lines.begin(), lines.end());
    if (message.empty())
        return Status::ok();
    if (Status answered = exchange(message, answers); !answered)
        return answered;

    std::lock_guard lock(mutex_);
    // Compares settings_ after the exchange with what was asked, so a server that answered another
    // value is refused; asking 115200 and getting 9600 back fails with EINVAL.
    const bool accepted = settings_.baudRate == wanted.baudRate && settings_.dataBits == wanted.dataBits &&
                          settings_.parity == wanted.parity && settings_.stopBits == wanted.stopBits &&
                          hardwareFlow(settings_) == hardwareFlow(wanted);
    if (!accepted)
        return Status::failure(EINVAL, "сервер порта не принял настройку");
    // The fields no answer confirms are stored as asked, and only after the answered ones matched.
    settings_.ctsOutputFlow = wanted.ctsOutputFlow;
    settings_.rtsControl = wanted.rtsControl;
    settings_.dtrControl = wanted.dtrControl;
    return Status::ok();
}

Status Rfc2217Port::setQueueSizes(std::size_t, std::size_t) {
    // The server keeps its own buffers; ours grow as needed.
    std::lock_guard lock(mutex_);
    // Sizes are ignored; only a closed or lost port fails.
    return unusable();
}

// A negative timeout waits without limit. Close and interrupt win over queued input, and input
// wins over a loss, so data received before the server went away is still reported Ready.
WaitResult Rfc2217Port::waitForInput(int timeoutMs, Status* failure) {
    GateVisit visit(gate_);
    if (!visit)
        return WaitResult::Closed;
    std::unique_lock lock(mutex_);
    auto settled = [this] { return stopping_ || interruptPending_ || inputHead_ < input_.size() || !lost_; };
    if (timeoutMs < 0)
        changed_.wait(lock, settled);
    else if (!changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), settled))
        return WaitResult::Timeout;
    if (takeClose())
        return WaitResult::Closed;
    if (inputHead_ < input_.size())
        return WaitResult::Ready;
    // failure gets the reason the connection ended.
    if (failure)
        *failure = lost_;
    return WaitResult::Failed;
}

// Sleeps up to timeoutMs, a negative value counting as 0, and ends early only for a close or an
// interrupt; neither input nor a loss ends it.
WaitResult Rfc2217Port::rest(int timeoutMs) {
    GateVisit visit(gate_);
    if (!visit)
        return WaitResult::Closed;
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::milliseconds(std::max(timeoutMs, 0)),
                      [this] { return stopping_ || interruptPending_; });
    return takeClose() ? WaitResult::Closed : WaitResult::Timeout;
}

// stopping_ stays set, so every later wait also ends Closed; an interrupt is consumed and ends
// only one wait.
bool Rfc2217Port::takeClose() {
    if (stopping_)
        return true;
    if (!interruptPending_)
        return false;
    interruptPending_ = false;
    return true;
}

// Sets the flag under the mutex and wakes every waiter; the first wait to see it takes it.
void Rfc2217Port::interruptWait() {
    GateVisit visit(gate_);
    if (!visit)
        return;
    std::lock_guard lock(mutex_);
    interruptPending_ = true;
    changed_.notify_all();
}

// Drops an interrupt that no wait has taken yet.
void Rfc2217Port::clearInterrupt() {
    GateVisit visit(gate_);
    if (!visit)
        return;
    std::lock_guard lock(mutex_);
    interruptPending_ = false;
}

// Counts the bytes from inputHead_ to the end of input_; with none left it returns lost_, so an
// empty queue after a loss reports why.
Status Rfc2217Port::queuedInput(std::size_t& count) {
    count = 0;
    GateVisit visit(gate_);
    std::lock_guard lock(mutex_);
    if (!visit || stopping_)
        return Status::failure(ECANCELED, "порт закрыт");
    count = input_.size() - inputHead_;
    return count == 0 ? lost_ : Status::ok();
}

Status Rfc2217Port::read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) {
    got = 0;
    GateVisit visit(gate_);
    std::lock_guard lock(mutex_);
    if (!visit || stopping_)
        return Status::failure(ECANCELED, "порт закрыт");
    // Unread bytes start at inputHead_; consumed ones stay in input_ until all are read.
    const std::size_t queued = input_.size() - inputHead_;
    if (queued == 0)
        return capacity == 0 ? Status::ok() : lost_;
    got = std::min(queued, capacity);
    std::memcpy(buffer, input_.data() + inputHead_, got);
    inputHead_ += got;
    // Once everything is read, the vector is emptied and the head reset, so the next bytes start
    // from the front.
    if (inputHead_ == input_.size()) {
        input_.clear();
        inputHead_ = 0;
    }
    wake(); // the socket thread may have stopped receiving while the queue was full
    return Status::ok();
}

// Copies data into output_ in chunks that fit under OutputLimit, waiting under the mutex when the
// queue is full. written counts data bytes queued, not bytes sent, and a timeout or a loss returns
// with written showing how far it got.
Status Rfc2217Port::write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs) {
    written = 0;
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    const Deadline deadline(timeoutMs);
    std::unique_lock lock(mutex_);
    while (written < count) {
        if (Status bad = unusable(); !bad)
            return bad;
        const std::size_t pending = output_.size() - outputHead_;
        if (pending < OutputLimit) {
            const std::size_t take = std::min(count - written, OutputLimit - pending);
            telnet::Bytes escaped;
            // With the binary option the server agreed to (localOn_), CR goes out without NUL
            // padding.
            telnet::appendData(data + written, take, localOn_[telnet::OptionBinary], escaped);
            queue(escaped);
            written += take;
            continue;
        }
        // Wakes on room or on the port becoming unusable; the check at the top of the loop then
        // returns the reason.
        auto roomOrEnd = [this] { return !unusable() || output_.size() - outputHead_ < OutputLimit; };
        if (deadline.unlimited())
            changed_.wait(lock, roomOrEnd);
        else if (!changed_.wait_until(lock, deadline.end(), roomOrEnd))
            return Status::failure(ETIMEDOUT, "запись не завершилась за отведённое время");
    }
    return Status::ok();
}

// Maps PurgeInput and PurgeOutput onto the server's receive and transmit purge bits, and does
// nothing when neither is given.
Status Rfc2217Port::purge(unsigned flags) {
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    std::uint8_t value = 0;
    if ((flags & PurgeInput) != 0)
        value |= comport::PurgeReceive;
    if ((flags & PurgeOutput) != 0)
        value |= comport::PurgeTransmit;
    if (value == 0)
        return Status::ok();
    // The local input queue is cleared before the request, so bytes already received are dropped
    // at once.
    if ((value & comport::PurgeReceive) != 0) {
        std::lock_guard lock(mutex_);
        input_.clear();
        inputHead_ = 0;
    }
    // What the server sent before its answer left its buffer before the purge: the answer
    // clears our queue once more (see handleComPort).
    return exchange(comport::message(comport::PurgeData, value), {PurgeAnswer});
}

// Works in two stages: it waits until the socket thread has taken every queued byte out of
// output_, then polls the kernel's unsent count for the socket. An ioctl failure counts as
// drained.
Status Rfc2217Port::drain() {
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !unusable() || outputHead_ == output_.size(); });
    if (Status bad = unusable(); !bad)
        return bad;
    // Then until the server has taken everything off the socket.
    for (;;) {
        int pending = 0;
        if (::ioctl(socket_, SIOCOUTQ, &pending) != 0 || pending <= 0)
            return Status::ok();
        // With no predicate this is a timed sleep that a notify ends early; a close or a loss is
        // checked after each one.
        changed_.wait_for(lock, std::chrono::milliseconds(DrainPollMs));
        if (Status bad = unusable(); !bad)
            return bad;
    }
}

// Copies lines_ under the mutex unless the port is closed or lost.
Status Rfc2217Port::modemLines(ModemLines& out) {
    GateVisit visit(gate_);
    std::lock_guard lock(mutex_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    if (Status bad = unusable(); !bad)
        return bad;
    out = lines_;
    return Status::ok();
}

Status Rfc2217Port::setBreak(bool on) {
    GateVisit visit(gate_);
    if (!visit)
        return Status::failure(ECANCELED, "порт закрыт");
    // Sends a set-control with break on or off and waits for BreakAnswer.
    return exchange(comport::message(comport::SetControl, on ? comport::BreakOn : comport::BreakOff), {BreakAnswer});
}

} // namespace serial
