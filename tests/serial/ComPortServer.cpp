/*
 * Plays the remote end of a telnet serial-port server on a loopback TCP port for tests. A
 * background thread accepts one client at a time and feeds each received byte through a telnet
 * parser that records plain data, option verbs and com-port subnegotiations. It answers them from
 * a simulated line state according to the Behaviour it was given. Tests read the records through
 * locked getters and push bytes to the client with sendRaw; mutex_ guards the records and client_,
 * while sendMutex_ keeps a send from overlapping the closing of the client socket.
 */
#include "ComPortServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace serial::testing {

namespace {

// WILL, WONT, DO and DONT are consecutive from 0xFB to 0xFE, which lets take() map each verb to
// Verb1..Verb4 by offset.
constexpr std::uint8_t IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB, SB = 0xFA, SE = 0xF0;
constexpr std::uint8_t COM_PORT = 44, BINARY = 0, SGA = 3;
// Parser states kept in state_ between bytes; Verb1 to Verb4 follow the order WILL, WONT, DO,
// DONT.
enum { Data, AfterIac, Verb1, Verb2, Verb3, Verb4, Sub, SubIac };

} // namespace

// Doubles every 0xFF so that it reads as data and not as IAC; for example, {1, 0xFF} becomes {1,
// 0xFF, 0xFF}.
Bytes telnetEscaped(const Bytes& data) {
    Bytes out;
    for (const std::uint8_t b : data) {
        out.push_back(b);
        if (b == 0xFF)
            out.push_back(0xFF);
    }
    return out;
}

// Binding to port 0 on loopback lets the system choose a free port, which getsockname reads back
// into port_; on any failure the listener is closed and set to -1, and no thread starts.
ComPortServer::ComPortServer(Behaviour behaviour, Line line) : behaviour_(std::move(behaviour)), line_(line) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(listener_, 4) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        ::close(listener_);
        listener_ = -1;
        return;
    }
    port_ = ntohs(address.sin_port);
    // The destructor writes to this eventfd, and the polls in acceptClient and serve watch it
    // beside the sockets, so a blocked wait ends at once.
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { serve(); });
}

// The write has to come before the join, because the thread may be blocked in a poll that has no
// timeout.
ComPortServer::~ComPortServer() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(stop_, &one, sizeof one);
        thread_.join();
    }
    // A client that was not closed when the thread returned is shut down here.
    dropClient();
    for (int fd : {listener_, stop_})
        if (fd >= 0)
            ::close(fd);
}

Bytes ComPortServer::data() const {
    std::lock_guard lock(mutex_);
    return data_;
}
Bytes ComPortServer::raw() const {
    std::lock_guard lock(mutex_);
    return raw_;
}
std::vector<Bytes> ComPortServer::options() const {
    std::lock_guard lock(mutex_);
    return options_;
}
std::vector<Bytes> ComPortServer::commands() const {
    std::lock_guard lock(mutex_);
    return commands_;
}
bool ComPortServer::connected() const {
    std::lock_guard lock(mutex_);
    return client_ >= 0;
}

// Polls on the calling thread every 2 ms until the condition holds, returning false once timeoutMs
// has passed.
bool ComPortServer::waitFor(const std::function<bool()>& condition, int timeoutMs) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// sendMutex_ is held for the whole send, and serve needs it to close the socket, so the descriptor
// copied here stays open until the loop ends; MSG_NOSIGNAL keeps a closed peer from raising
// SIGPIPE.
void ComPortServer::sendRaw(const Bytes& bytes) {
    std::lock_guard lock(sendMutex_);
    int client = -1;
    {
        std::lock_guard state(mutex_);
        client = client_;
    }
    // Partial sends continue from done until all bytes are out; with no client nothing is sent,
    // and a failed or zero send drops the rest.
    for (std::size_t done = 0; client >= 0 && done < bytes.size();) {
        const auto n = ::send(client, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

// An unsolicited com-port subnegotiation that carries the given state byte.
void ComPortServer::notifyModemState(std::uint8_t state) {
    sendRaw({IAC, SB, COM_PORT, 107, state, IAC, SE});
}

// Only shuts the socket down; serve's recv then returns and serve closes the socket itself.
void ComPortServer::dropClient() {
    std::lock_guard lock(sendMutex_);
    std::lock_guard state(mutex_);
    if (client_ >= 0)
        ::shutdown(client_, SHUT_RDWR);
}

// Blocks until a client connects or the stop eventfd fires; the parser restarts in Data for each
// new client.
bool ComPortServer::acceptClient() {
    pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_, POLLIN, 0}};
    if (::poll(fds, 2, -1) <= 0 || fds[1].revents != 0)
        return false;
    const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    const int on = 1;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on); // answers go out at once
    std::lock_guard lock(mutex_);
    client_ = client;
    state_ = Data;
    return true;
}

void ComPortServer::serve() {
    while (acceptClient()) {
        for (;;) {
            pollfd fds[2] = {{client_, POLLIN, 0}, {stop_, POLLIN, 0}};
            // A readable stop event or a failed poll ends the thread, leaving the current client
            // to the destructor.
            if (::poll(fds, 2, -1) <= 0 || fds[1].revents != 0)
                return;
            std::uint8_t chunk[4096];
            const auto n = ::recv(client_, chunk, sizeof chunk, 0);
            // A zero or negative count means the client went away or was shut down; the socket is
            // then closed under both locks, taken in the same order as in dropClient, and the next
            // client is awaited.
            if (n <= 0)
                break;
            for (long i = 0; i < n; ++i)
                take(chunk[i]);
        }
        std::lock_guard send(sendMutex_);
        std::lock_guard lock(mutex_);
        ::close(client_);
        client_ = -1;
    }
}

// Every byte goes into raw_ first, framing included, and then the state machine sorts it.
void ComPortServer::take(std::uint8_t byte) {
    std::unique_lock lock(mutex_);
    raw_.push_back(byte);
    switch (state_) {
    case Data:
        if (byte == IAC)
            state_ = AfterIac;
        else
            data_.push_back(byte);
        return;
    // A doubled IAC is a data 0xFF; SB opens a subnegotiation; the four verbs move to their Verb
    // state; any other command byte is dropped.
    case AfterIac:
        state_ = Data;
        if (byte == IAC)
            data_.push_back(IAC);
        else if (byte == SB) {
            sub_.clear();
            state_ = Sub;
        } else if (byte >= WILL && byte <= DONT)
            state_ = Verb1 + (byte - WILL);
        return;
    case Verb1:
    case Verb2:
    case Verb3:
    // The byte after a verb is the option; it is recorded as {verb, option} and answered after
    // unlocking, since option() sends through sendRaw, which takes mutex_ again.
    case Verb4: {
        const auto verb = static_cast<std::uint8_t>(WILL + (state_ - Verb1));
        state_ = Data;
        options_.push_back({verb, byte});
        lock.unlock();
        option(verb, byte);
        return;
    }
    case Sub:
        if (byte == IAC)
            state_ = SubIac;
        else
            sub_.push_back(byte);
        return;
    // Inside a subnegotiation a doubled IAC is a literal 0xFF, and any other byte after IAC ends
    // it; only payloads that start with COM_PORT are kept, without that byte, so IAC SB 44 2 8 IAC
    // SE records {2, 8}.
    case SubIac:
        if (byte == IAC) {
            sub_.push_back(IAC);
            state_ = Sub;
            return;
        }
        state_ = Data;
        if (sub_.empty() || sub_[0] != COM_PORT)
            return;
        const Bytes payload(sub_.begin() + 1, sub_.end());
        commands_.push_back(payload);
        lock.unlock();
        command(payload);
        return;
    }
}

// With answerOptions off, negotiation goes unanswered; WILL is accepted for BINARY, SGA, and
// COM_PORT only when offerComPort is set; DO is agreed only for BINARY and SGA; WONT and DONT get
// no reply.
void ComPortServer::option(std::uint8_t verb, std::uint8_t opt) {
    if (!behaviour_.answerOptions)
        return;
    if (verb == WILL) {
        const bool wanted = opt == BINARY || opt == SGA || (opt == COM_PORT && behaviour_.offerComPort);
        sendRaw({IAC, wanted ? DO : DONT, opt});
    } else if (verb == DO) {
        sendRaw({IAC, opt == BINARY || opt == SGA ? WILL : WONT, opt});
    }
}

// The set is changed under mutex_ because command() checks it there from the server thread.
void ComPortServer::silence(std::uint8_t command) {
    std::lock_guard lock(mutex_);
    behaviour_.silentCommands.insert(command);
}

// Empty payloads and silenced command bytes get no answer.
void ComPortServer::command(const Bytes& payload) {
    {
        std::lock_guard lock(mutex_);
        if (payload.empty() || behaviour_.silentCommands.count(payload[0]) != 0)
            return;
    }
    answer(payload);
}

// The reply starts with the command byte plus 100; answerAs replaces the requested value before
// the switch, so a forced value is also the one that gets stored.
void ComPortServer::answer(const Bytes& payload) {
    const std::uint8_t cmd = payload[0];
    std::uint8_t value = payload.size() > 1 ? payload[1] : 0;
    if (const auto forced = behaviour_.answerAs.find(cmd); forced != behaviour_.answerAs.end())
        value = forced->second;
    Bytes reply = {static_cast<std::uint8_t>(cmd + 100)};
    switch (cmd) {
    case 1: {
        // Only a four-byte big-endian value is accepted, and zero asks for the current baud; for
        // example, {1, 0, 0, 0x25, 0x80} sets 9600 and replies {101, 0, 0, 0x25, 0x80}.
        if (payload.size() != 5)
            return;
        const std::uint32_t asked = (std::uint32_t{payload[1]} << 24) | (std::uint32_t{payload[2]} << 16) |
                                    (std::uint32_t{payload[3]} << 8) | payload[4];
        if (asked != 0)
            line_.baud = asked;
        for (int shift : {24, 16, 8, 0})
            reply.push_back(static_cast<std::uint8_t>(line_.baud >> shift));
        break;
    }
    case 2:
        // For these three commands, zero reports the stored value and anything else is stored and
        // echoed.
        reply.push_back(value == 0 ? line_.dataSize : (line_.dataSize = value));
        break;
    case 3:
        reply.push_back(value == 0 ? line_.parity : (line_.parity = value));
        break;
    case 4:
        reply.push_back(value == 0 ? line_.stopSize : (line_.stopSize = value));
        break;
    // Zero reports flow; 1 to 3 store it; 7 and 10 report the DTR and RTS flags as 8/9 and 11/12;
    // 8/9 and 11/12 set those flags; any other value is echoed unchanged.
    case 5:
        if (value == 0)
            value = line_.flow;
        else if (value <= 3)
            line_.flow = value;
        else if (value == 7)
            value = dtrOn_ ? 8 : 9;
        else if (value == 10)
            value = rtsOn_ ? 11 : 12;
        else if (value == 8 || value == 9)
            dtrOn_ = value == 8;
        else if (value == 11 || value == 12)
            rtsOn_ = value == 11;
        reply.push_back(value);
        break;
    // 11 and 12 only echo the value, and any other command is not answered.
    case 11:
    case 12:
        reply.push_back(value);
        break;
    default:
        return;
    }
    Bytes message = {IAC, SB, COM_PORT};
    // The reply is escaped so that a 0xFF, for example in a baud byte, cannot end the
    // subnegotiation early.
    const Bytes escaped = telnetEscaped(reply);
    message.insert(message.end(), escaped.begin(), escaped.end());
    message.insert(message.end(), {IAC, SE});
    sendRaw(message);
}

} // namespace serial::testing
