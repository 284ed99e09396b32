/*
 * Encodes outgoing Telnet data and commands, and decodes an incoming stream with a byte-at-a-time
 * state machine whose state stays in the Decoder between calls. Encoding only appends to the
 * caller's buffer. Decoding separates data bytes from option commands and sub-negotiations,
 * handing back at most one command per call.
 */
#include "serial/TelnetCodec.h"

namespace serial::telnet {

namespace {
constexpr std::uint8_t Cr = 13;
constexpr std::uint8_t Nul = 0;
} // namespace

void appendData(const std::uint8_t* data, std::size_t count, bool binary, Bytes& out) {
    // Reserves room for about one escape per 64 bytes plus a little: 128 bytes reserve 138 more.
    // More escapes simply let the vector grow.
    out.reserve(out.size() + count + count / 64 + 8);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t byte = data[i];
        out.push_back(byte);
        // Without binary, the bytes {CR, 0xFF} become CR NUL 0xFF 0xFF.
        if (byte == Iac)
            out.push_back(Iac);
        else if (byte == Cr && !binary)
            out.push_back(Nul);
    }
}

void appendCommand(std::uint8_t verb, std::uint8_t option, Bytes& out) {
    out.insert(out.end(), {Iac, verb, option});
}

void appendSubnegotiation(std::uint8_t option, const Bytes& payload, Bytes& out) {
    out.insert(out.end(), {Iac, Sb, option});
    for (const std::uint8_t byte : payload) {
        out.push_back(byte);
        if (byte == Iac)
            out.push_back(Iac);
    }
    out.insert(out.end(), {Iac, Se});
}

std::size_t Decoder::feed(const std::uint8_t* bytes, std::size_t count, Bytes& data, std::vector<Command>& commands) {
    const std::size_t commandsBefore = commands.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked before the next byte, so the return value is the offset just past the completed
        // command. For 'a' IAC WILL 1 'b' it returns 4 with data 'a', leaving 'b' for the next
        // call.
        if (commands.size() != commandsBefore)
            return i;
        const std::uint8_t byte = bytes[i];
        switch (state_) {
        // A NUL right after CR is padding and is dropped; any other byte is handled as ordinary
        // data.
        case State::AfterCr:
            state_ = State::Data;
            if (byte == Nul)
                break;
            [[fallthrough]];
        case State::Data:
            if (byte == Iac) {
                state_ = State::AfterIac;
            } else {
                data.push_back(byte);
                if (byte == Cr && !binary_)
                    state_ = State::AfterCr;
            }
            break;
        case State::AfterIac:
            afterIac(byte, data);
            break;
        case State::Verb:
            pending_.option = byte;
            commands.push_back(pending_);
            state_ = State::Data;
            break;
        case State::SubOption:
            pending_.option = byte;
            state_ = State::Sub;
            break;
        case State::Sub:
            if (byte == Iac)
                state_ = State::SubIac;
            else
                pending_.payload.push_back(byte);
            break;
        case State::SubIac:
            // Within a payload, IAC IAC is a literal 0xFF; any other byte after IAC, normally SE,
            // is consumed and ends the command.
            if (byte == Iac) {
                pending_.payload.push_back(Iac);
                state_ = State::Sub;
            } else {
                // IAC SE ends it; any other command inside a sub-negotiation ends it as well.
                commands.push_back(pending_);
                state_ = State::Data;
            }
            break;
        }
    }
    return count;
}

void Decoder::afterIac(std::uint8_t byte, Bytes& data) {
    state_ = State::Data;
    if (byte == Iac) {
        data.push_back(Iac);
    } else if (byte == Sb) {
        pending_ = Command{Sb, 0, {}};
        state_ = State::SubOption;
    } else if (byte >= Will && byte <= Dont) {
        pending_ = Command{byte, 0, {}};
        state_ = State::Verb;
    }
    // NOP, data mark, go-ahead and the other two-byte commands carry nothing for a serial line.
}

} // namespace serial::telnet
