/*
 * Carries one call socket through a line-based handshake into a raw data phase, and turns what
 * recv returns into a list of events for the caller. An incoming channel starts in
 * AwaitingRequest; an outgoing one starts in AwaitingAnswer with its CALL line queued in
 * `output_`. readAvailable passes bytes on as Data once the channel is Connected; before that it
 * hands them to handshakeBytes, which collects one line in `line_` and changes the phase. Replies
 * are queued in `output_` and written by flush. close shuts the socket and marks the channel
 * Closed, after which flush returns false.
 */
#include "CallChannel.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <utility>

namespace modemsim {

namespace {
// A handshake line that grows past this many bytes without a newline closes the channel.
constexpr std::size_t MaxHandshakeLine = 1024; // an SMS line: up to 176 octets as hex
} // namespace

CallChannel::CallChannel(sim::UniqueFd fd, Phase phase) : fd_(std::move(fd)), phase_(phase) {
    // The socket is made non-blocking so recv reports EAGAIN instead of waiting, and that case
    // yields no events.
    int flags = ::fcntl(fd_.get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(fd_.get(), F_SETFL, flags | O_NONBLOCK);
}

CallChannel CallChannel::incoming(sim::UniqueFd fd) {
    return CallChannel(std::move(fd), Phase::AwaitingRequest);
}

CallChannel CallChannel::outgoing(sim::UniqueFd fd, const std::string& ownName) {
    CallChannel channel(std::move(fd), Phase::AwaitingAnswer);
    // The CALL line is only queued here; it goes out on a later flush.
    channel.output_.append("CALL " + ownName + "\n");
    return channel;
}

std::vector<CallChannel::Event> CallChannel::readAvailable(std::size_t limit) {
    std::vector<Event> events;
    std::string buf(limit, '\0');
    ssize_t n = ::recv(fd_.get(), buf.data(), buf.size(), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return events;
    // An end of stream or a hard error closes the channel; an outgoing call that was never
    // answered reports Refused, and anything else reports Closed.
    if (n <= 0) {
        Phase was = phase_;
        close();
        events.push_back({was == Phase::AwaitingAnswer ? Event::Kind::Refused : Event::Kind::Closed, {}});
        return events;
    }
    buf.resize(static_cast<std::size_t>(n));
    if (phase_ == Phase::Connected)
        events.push_back({Event::Kind::Data, std::move(buf)});
    else
        handshakeBytes(buf, events);
    return events;
}

void CallChannel::handshakeBytes(std::string_view bytes, std::vector<Event>& events) {
    if (phase_ != Phase::AwaitingRequest && phase_ != Phase::AwaitingAnswer)
        return; // a ringing caller has nothing to say
    auto newline = bytes.find('\n');
    // Only the text up to the first newline is added to the line; the bytes after it are kept only
    // on ANSWER, where they are the call's first data.
    line_.append(bytes.substr(0, newline));
    if (newline == std::string_view::npos) {
        // The length limit is checked only while the line is still unfinished.
        if (line_.size() > MaxHandshakeLine) {
            close();
            events.push_back({Event::Kind::Closed, {}});
        }
        return;
    }
    // Exchanging clears `line_`, so the next handshake line starts empty.
    std::string line = std::exchange(line_, {});
    std::string_view rest = bytes.substr(newline + 1);
    // "CALL alice" reports a Request carrying "alice"; the phase stays AwaitingRequest until
    // accept() moves it to Ringing.
    if (phase_ == Phase::AwaitingRequest && line.rfind("CALL ", 0) == 0) {
        events.push_back({Event::Kind::Request, line.substr(5)});
    } else if (phase_ == Phase::AwaitingRequest && line.rfind("SMS ", 0) == 0) {
        // The sender of an SMS line closes after it, so the channel is closed before the Message
        // is reported.
        close();
        events.push_back({Event::Kind::Message, line.substr(4)});
    } else if (phase_ == Phase::AwaitingAnswer && line == "ANSWER") {
        phase_ = Phase::Connected;
        events.push_back({Event::Kind::Answered, {}});
        if (!rest.empty())
            events.push_back({Event::Kind::Data, std::string(rest)});
    } else {
        // Any unexpected line, including "BUSY" from a callee, refuses an outgoing call or closes
        // an incoming one.
        bool outgoing = phase_ == Phase::AwaitingAnswer;
        close();
        events.push_back({outgoing ? Event::Kind::Refused : Event::Kind::Closed, {}});
    }
}

void CallChannel::answer() {
    output_.append("ANSWER\n");
    // The phase becomes Connected before the flush, so bytes that arrive next are read as data.
    phase_ = Phase::Connected;
    flush();
}

void CallChannel::refuse() {
    // Anything already queued is dropped, so "BUSY" is the only line the caller gets.
    output_.clear();
    output_.append("BUSY\n");
    hangUp();
}

void CallChannel::hangUp() {
    // There is a single flush attempt, and anything it cannot write is discarded when the socket
    // closes.
    flush();
    close();
}

bool CallChannel::flush() {
    if (!fd_.valid())
        return false;
    int err = 0;
    return output_.flush(fd_.get(), err);
}

void CallChannel::close() {
    if (fd_.valid())
        ::shutdown(fd_.get(), SHUT_RDWR);
    fd_.reset();
    phase_ = Phase::Closed;
}

} // namespace modemsim
