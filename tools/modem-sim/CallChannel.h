// One call between two simulators over a Unix stream socket. Before the data phase the two
// sides exchange lines: the caller sends "CALL <its name>\n"; the callee answers "ANSWER\n"
// when its user (or auto-answer) takes the call, or "BUSY\n" (or just closes) to refuse it.
// After "ANSWER\n" the socket carries the raw data of the call in both directions, and
// closing it is hanging up. A short message travels the same way as one line instead of
// "CALL": "SMS <hex digits of an SMS-DELIVER>\n", after which the sender closes.
#pragma once

#include "OutputBuffer.h"
#include "UniqueFd.h"

#include <string>
#include <vector>

namespace modemsim {

class CallChannel {
  public:
    enum class Phase {
        AwaitingRequest, // incoming connection, "CALL" line not yet read
        Ringing,         // incoming call offered to the modem
        AwaitingAnswer,  // outgoing call, waiting for "ANSWER"
        Connected,
        Closed,
    };
    struct Event {
        enum class Kind { Request, Answered, Refused, Data, Closed, Message };
        Kind kind;
        std::string bytes; // Request: caller's name; Data: the data; Message: hex digits
    };

    static CallChannel incoming(sim::UniqueFd fd);
    static CallChannel outgoing(sim::UniqueFd fd, const std::string& ownName);

    int fd() const { return fd_.get(); }
    Phase phase() const { return phase_; }
    sim::OutputBuffer& output() { return output_; }
    std::size_t unsent() const { return output_.pending(); }

    // Reads what the socket holds (at most `limit` bytes) and reports what it meant.
    std::vector<Event> readAvailable(std::size_t limit);
    void accept() { phase_ = Phase::Ringing; }
    void answer();
    void refuse(); // sends "BUSY" and closes
    void hangUp(); // sends what can still be sent and closes
    bool flush();  // false when the peer has gone

  private:
    CallChannel(sim::UniqueFd fd, Phase phase);
    void handshakeBytes(std::string_view bytes, std::vector<Event>& events);
    void close();

    sim::UniqueFd fd_;
    Phase phase_;
    std::string line_;
    sim::OutputBuffer output_{sim::OutputBuffer::Kind::Socket};
};

} // namespace modemsim
