// Rfc2217Port: the connection, the option negotiation and the socket thread.
#include "serial/Rfc2217Port.h"

#include "serial/ComPortControl.h"
#include "serial/NetworkAddress.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace serial {

namespace {

// While at least this much unread input is queued, run stops asking poll for POLLIN, so TCP flow
// control holds the server back.
constexpr std::size_t InputLimit = 4 * 1024 * 1024; // past this the server waits for our reader
constexpr std::size_t ReceiveChunk = 64 * 1024;

// Options this side will turn on when the server sends DO. COM-PORT is offered but never accepted
// from the server.
bool weOffer(std::uint8_t option) {
    return option == telnet::OptionBinary || option == telnet::OptionSuppressGoAhead || option == telnet::OptionComPort;
}

bool weAccept(std::uint8_t option) {
    return option == telnet::OptionBinary || option == telnet::OptionSuppressGoAhead;
}

} // namespace

// The order is: parse the name, connect, create the wake event, construct (which starts the socket
// thread), then negotiate. After construction, every descriptor belongs to the port, so failures
// no longer close them by hand.
std::unique_ptr<Rfc2217Port> Rfc2217Port::open(const std::string& name, const NetworkPortOptions& options,
                                               Status& status) {
    NetworkAddress address;
    status = parseNetworkPortName(name, address);
    if (!status)
        return nullptr;
    const int socket = connectTcp(address, {options.connectTimeoutMs, options.cancelled, options.resolve}, status);
    if (socket < 0)
        return nullptr;
    // The event lets queue() and close() wake the socket thread out of its poll, which has no
    // timeout.
    const int wakeEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeEvent < 0) {
        status = Status::fromErrno(errno);
        ::close(socket);
        return nullptr;
    }
    std::unique_ptr<Rfc2217Port> port(new Rfc2217Port(name, socket, wakeEvent, options));
    status = port->negotiate();
    if (!status)
        return nullptr;                 // the destructor closes
    port->options_.cancelled = nullptr; // the opener's flag ends with the opening
    return port;
}

Rfc2217Port::Rfc2217Port(std::string name, int socket, int wakeEvent, const NetworkPortOptions& options)
    : name_(std::move(name)), socket_(socket), wakeEvent_(wakeEvent), options_(options) {
    // The thread starts only after the member initialisers have run, so run() finds the socket,
    // the event and the options already set.
    thread_ = std::thread([this] { run(); });
}

Rfc2217Port::~Rfc2217Port() {
    close();
}

void Rfc2217Port::close() {
    gate_.close(
        [this] {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            changed_.notify_all();
            wake();
        },
        [this] {
            // The thread is joined before its descriptors are closed, so run() never polls a
            // closed descriptor.
            thread_.join();
            ::close(socket_);
            ::close(wakeEvent_);
        });
}

// Offers WILL COM-PORT, BINARY and SGA and asks DO BINARY and SGA. Each is recorded in
// localOffered_ or remoteAsked_, so that when the server agrees, handleOption sends no second
// request.
Status Rfc2217Port::negotiate() {
    {
        std::unique_lock lock(mutex_);
        telnet::Bytes offer;
        for (const std::uint8_t option : {telnet::OptionComPort, telnet::OptionBinary, telnet::OptionSuppressGoAhead}) {
            localOffered_[option] = true;
            telnet::appendCommand(telnet::Will, option, offer);
        }
        for (const std::uint8_t option : {telnet::OptionBinary, telnet::OptionSuppressGoAhead}) {
            remoteAsked_[option] = true;
            telnet::appendCommand(telnet::Do, option, offer);
        }
        queue(offer);
        // Waits until the server turns COM-PORT on, refuses it, or the link is lost (when
        // !unusable() is true).
        const bool settled =
            waitForAnswer(lock, [this] { return localOn_[telnet::OptionComPort] || comPortRefused_ || !unusable(); });
        // A lost link is reported first, then a cancelled opening, then a refusal, and only then a
        // timeout.
        if (Status bad = unusable(); !bad)
            return bad;
        if (openingCancelled())
            return Status::failure(ECANCELED, "открытие отменено");
        if (comPortRefused_)
            return Status::failure(EPROTONOSUPPORT, "сервер порта не предлагает управление COM-портом");
        if (!settled)
            return Status::failure(ETIMEDOUT, "сервер порта не ответил");
    }
    using namespace comport;
    // Under RFC 2217, a baud rate of 0 and the Query values ask for the current settings. The
    // modem-state mask with every bit set asks for every line change to be reported.
    telnet::Bytes queries = baudRateMessage(0);
    for (const auto& [command, value] : {std::pair{SetDataSize, Query},
                                         {SetParity, Query},
                                         {SetStopSize, Query},
                                         {SetControl, std::uint8_t{FlowQuery}},
                                         {SetControl, std::uint8_t{DtrQuery}},
                                         {SetControl, std::uint8_t{RtsQuery}},
                                         {SetModemStateMask, std::uint8_t{0xFF}}}) {
        const telnet::Bytes part = message(command, value);
        queries.insert(queries.end(), part.begin(), part.end());
    }
    // Only the five answers that fill settings_ are awaited. The DTR, RTS and mask queries are not
    // waited for.
    return exchange(queries, {BaudAnswer, DataSizeAnswer, ParityAnswer, StopSizeAnswer, FlowAnswer});
}

bool Rfc2217Port::openingCancelled() const {
    return options_.cancelled && options_.cancelled->load();
}

// Waits in slices of at most 20 ms, releasing the lock each time so the socket thread can update
// state. With answerTimeoutMs of 3000 and no reply, this is about 150 slices before it returns
// false. It also returns false as soon as the opening is cancelled.
bool Rfc2217Port::waitForAnswer(std::unique_lock<std::mutex>& lock, const std::function<bool()>& answered) {
    // In slices, so an opening that is called off stops waiting at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(options_.answerTimeoutMs);
    while (!answered()) {
        if (openingCancelled())
            return false;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return false;
        changed_.wait_for(lock,
                          std::min<std::chrono::steady_clock::duration>(end - now, std::chrono::milliseconds(20)));
    }
    return true;
}

Status Rfc2217Port::exchange(const telnet::Bytes& message, const std::vector<Answer>& answers) {
    std::unique_lock lock(mutex_);
    if (Status bad = unusable(); !bad)
        return bad;
    // Taking a snapshot before queueing means an answer counts only when its counter moves after
    // this request was sent.
    const Counters before = answers_;
    queue(message);
    // True once every listed answer has arrived at least once since the snapshot, or once the link
    // has been lost.
    const bool answered = waitForAnswer(lock, [&] {
        if (!unusable())
            return true;
        for (const Answer answer : answers)
            if (answers_[answer] == before[answer])
                return false;
        return true;
    });
    if (Status bad = unusable(); !bad)
        return bad;
    if (openingCancelled())
        return Status::failure(ECANCELED, "открытие отменено");
    if (!answered)
        return Status::failure(ETIMEDOUT, "сервер порта не ответил");
    return Status::ok();
}

// Every caller here holds mutex_. Sent bytes are erased once the head reaches half the buffer:
// with size 100 and head 60, the first 60 go and the head returns to 0, which keeps erasing cheap
// over time.
void Rfc2217Port::queue(const telnet::Bytes& bytes) {
    if (outputHead_ > 0 && outputHead_ * 2 >= output_.size()) {
        output_.erase(output_.begin(), output_.begin() + static_cast<std::ptrdiff_t>(outputHead_));
        outputHead_ = 0;
    }
    output_.insert(output_.end(), bytes.begin(), bytes.end());
    wake();
}

void Rfc2217Port::wake() {
    // Adds to the event counter. A full counter or a failed write is harmless, because any nonzero
    // value already wakes poll.
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(wakeEvent_, &one, sizeof one);
}

void Rfc2217Port::run() {
    for (;;) {
        short events = 0;
        {
            // The events are chosen under the lock, but poll runs without it, so writers and
            // readers are never blocked on the socket.
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
            if (input_.size() - inputHead_ < InputLimit)
                events |= POLLIN;
            if (outputHead_ < output_.size())
                events |= POLLOUT;
        }
        pollfd fds[2] = {{socket_, events, 0}, {wakeEvent_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            // A signal interrupting poll is not a failure, so the loop goes round again.
            if (errno == EINTR)
                continue;
            return lose(Status::fromErrno(errno));
        }
        if (fds[1].revents != 0) {
            // Reading resets the event counter to zero, so poll does not report the event again
            // and spin.
            std::uint64_t value = 0;
            [[maybe_unused]] const auto n = ::read(wakeEvent_, &value, sizeof value);
        }
        // Hang-ups and errors go to receive(), where recv returns 0 or fails and the loss is
        // recorded.
        if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && !receive())
            return;
        if ((fds[0].revents & POLLOUT) != 0 && !transmit())
            return;
    }
}

bool Rfc2217Port::receive() {
    // Received without the lock into this stack buffer. The lock is taken only to decode into the
    // shared state.
    std::uint8_t chunk[ReceiveChunk];
    const auto n = ::recv(socket_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n == 0) {
        lose(Status::failure(EIO, "сервер порта закрыл соединение"));
        return false;
    }
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return true;
        lose(Status::fromErrno(errno));
        return false;
    }
    std::lock_guard lock(mutex_);
    if (inputHead_ > 0 && inputHead_ * 2 >= input_.size()) {
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(inputHead_));
        inputHead_ = 0;
    }
    std::vector<telnet::Command> commands;
    // Feeds until the whole chunk is consumed, handling each batch of commands before decoding
    // further bytes. That way, a change of the BINARY option reaches the decoder through setBinary
    // before the data that follows it.
    for (std::size_t done = 0; done < static_cast<std::size_t>(n);) {
        done += decoder_.feed(chunk + done, static_cast<std::size_t>(n) - done, input_, commands);
        for (const telnet::Command& command : commands)
            handle(command);
        commands.clear();
    }
    // Wakes readers and any exchange waiting on an answer counter.
    changed_.notify_all();
    return true;
}

bool Rfc2217Port::transmit() {
    std::lock_guard lock(mutex_);
    // MSG_NOSIGNAL turns a closed peer into an EPIPE error instead of a SIGPIPE. Partial sends
    // just advance the head.
    const auto n =
        ::send(socket_, output_.data() + outputHead_, output_.size() - outputHead_, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return true;
        // lost_ reads as true while still unset, so only the first failure is kept.
        if (lost_)
            lost_ = Status::fromErrno(errno);
        changed_.notify_all();
        return false;
    }
    outputHead_ += static_cast<std::size_t>(n);
    // Once everything is sent, the buffer is emptied and queue's compaction is not needed.
    if (outputHead_ == output_.size()) {
        output_.clear();
        outputHead_ = 0;
    }
    changed_.notify_all();
    return true;
}

// Keeps only the first reason, the same way transmit does. run() returns right after, which ends
// the socket thread.
void Rfc2217Port::lose(Status why) {
    std::lock_guard lock(mutex_);
    if (lost_)
        lost_ = std::move(why);
    changed_.notify_all();
}

void Rfc2217Port::handle(const telnet::Command& command) {
    // Subnegotiations for any option other than COM-PORT are ignored.
    if (command.verb == telnet::Sb) {
        if (command.option == telnet::OptionComPort)
            handleComPort(command.payload);
        return;
    }
    handleOption(command.verb, command.option);
}

// Each side answers a request only when it changes the option's state, so no loop can start.
void Rfc2217Port::handleOption(std::uint8_t verb, std::uint8_t option) {
    telnet::Bytes reply;
    switch (verb) {
    case telnet::Do:
        // DO for an option we offer turns it on. WILL is sent only if we had not offered it,
        // because a DO that answers our own WILL needs no reply.
        if (!weOffer(option)) {
            telnet::appendCommand(telnet::Wont, option, reply);
        } else if (!localOn_[option]) {
            localOn_[option] = true;
            if (!localOffered_[option])
                telnet::appendCommand(telnet::Will, option, reply);
            localOffered_[option] = true;
        }
        break;
    case telnet::Dont:
        // WONT acknowledges only a change. A DONT for COM-PORT marks the refusal that negotiate()
        // waits for.
        if (localOn_[option])
            telnet::appendCommand(telnet::Wont, option, reply);
        if (option == telnet::OptionComPort)
            comPortRefused_ = true;
        localOn_[option] = false;
        localOffered_[option] = false;
        break;
    case telnet::Will:
        // Mirrors DO on the server's side: options outside weAccept are refused with DONT, and DO
        // is sent only when it was not already asked.
        if (!weAccept(option)) {
            telnet::appendCommand(telnet::Dont, option, reply);
        } else if (!remoteOn_[option]) {
            remoteOn_[option] = true;
            if (!remoteAsked_[option])
                telnet::appendCommand(telnet::Do, option, reply);
            remoteAsked_[option] = true;
        }
        break;
    case telnet::Wont:
        if (remoteOn_[option])
            telnet::appendCommand(telnet::Dont, option, reply);
        remoteOn_[option] = false;
        remoteAsked_[option] = false;
        break;
    default:
        break;
    }
    // The decoder's binary mode follows whether the server currently sends BINARY, after every
    // option command.
    decoder_.setBinary(remoteOn_[telnet::OptionBinary]);
    if (!reply.empty())
        queue(reply);
}

// Server replies carry their command code plus ServerOffset. Each reply that fills settings_ bumps
// its answer counter, which is what exchange() waits on.
void Rfc2217Port::handleComPort(const telnet::Bytes& payload) {
    using namespace comport;
    if (payload.empty())
        return;
    const std::uint8_t command = payload[0];
    const telnet::Bytes value(payload.begin() + 1, payload.end());
    switch (command) {
    case ServerOffset + NotifyModemState:
        if (!value.empty())
            lines_ = modemLinesFromState(value[0]);
        break;
    case ServerOffset + SetBaudRate:
        applyAnswer(command, value, settings_);
        ++answers_[BaudAnswer];
        break;
    case ServerOffset + SetDataSize:
        applyAnswer(command, value, settings_);
        ++answers_[DataSizeAnswer];
        break;
    case ServerOffset + SetParity:
        applyAnswer(command, value, settings_);
        ++answers_[ParityAnswer];
        break;
    case ServerOffset + SetStopSize:
        applyAnswer(command, value, settings_);
        ++answers_[StopSizeAnswer];
        break;
    case ServerOffset + SetControl:
        if (value.empty())
            break;
        applyAnswer(command, value, settings_);
        // Control values in the flow range count as flow answers, and break on or off counts
        // separately. DTR and RTS replies are applied but not counted.
        if (value[0] >= FlowNone && value[0] <= FlowHardware)
            ++answers_[FlowAnswer];
        else if (value[0] == BreakOn || value[0] == BreakOff)
            ++answers_[BreakAnswer];
        break;
    case ServerOffset + PurgeData:
        // A purge that includes the receive side also drops unread input, so the reader does not
        // see data from before the purge.
        if (!value.empty() && (value[0] & PurgeReceive) != 0) {
            input_.clear();
            inputHead_ = 0;
        }
        ++answers_[PurgeAnswer];
        break;
    default:
        // Line state notices, flow suspend and resume (TCP holds the data back anyway), signature.
        break;
    }
}

} // namespace serial
