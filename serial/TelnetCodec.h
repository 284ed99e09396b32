// The Telnet layer under a network serial port: escaping of outgoing data, option commands and
// sub-negotiations, and a decoder that splits a received stream into data and commands. Plain
// byte work, no I/O: the decoder keeps its state between calls, so a command split across two
// reads is still recognised.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace serial::telnet {

inline constexpr std::uint8_t Iac = 255;
inline constexpr std::uint8_t Dont = 254;
inline constexpr std::uint8_t Do = 253;
inline constexpr std::uint8_t Wont = 252;
inline constexpr std::uint8_t Will = 251;
inline constexpr std::uint8_t Sb = 250;
inline constexpr std::uint8_t Se = 240;

inline constexpr std::uint8_t OptionBinary = 0;
inline constexpr std::uint8_t OptionEcho = 1;
inline constexpr std::uint8_t OptionSuppressGoAhead = 3;
inline constexpr std::uint8_t OptionComPort = 44;

using Bytes = std::vector<std::uint8_t>;

// Appends `count` data bytes to `out` with every 0xFF doubled. Without the binary option in
// force (`binary` false) a CR goes out as CR NUL, as a network virtual terminal expects.
void appendData(const std::uint8_t* data, std::size_t count, bool binary, Bytes& out);
// IAC verb option.
void appendCommand(std::uint8_t verb, std::uint8_t option, Bytes& out);
// IAC SB option payload IAC SE, with 0xFF in the payload doubled.
void appendSubnegotiation(std::uint8_t option, const Bytes& payload, Bytes& out);

// A command found in the received stream: an option verb (WILL, WONT, DO, DONT) with its option,
// or a sub-negotiation (verb Sb) with its option and undoubled payload.
struct Command {
    std::uint8_t verb = 0;
    std::uint8_t option = 0;
    Bytes payload;
    bool operator==(const Command&) const = default;
};

class Decoder {
  public:
    // While the peer does not send in binary, a NUL after CR is padding and is dropped.
    void setBinary(bool binary) { binary_ = binary; }

    // Appends the data bytes among `count` received bytes to `data`. Stops right after the first
    // command it completes, which it appends to `commands`, so the caller can act on it (binary
    // mode agreed, say) before the bytes after it are decoded. Returns how many bytes it took.
    std::size_t feed(const std::uint8_t* bytes, std::size_t count, Bytes& data, std::vector<Command>& commands);

  private:
    enum class State { Data, AfterCr, AfterIac, Verb, SubOption, Sub, SubIac };

    void afterIac(std::uint8_t byte, Bytes& data);

    State state_ = State::Data;
    bool binary_ = false;
    Command pending_;
};

} // namespace serial::telnet
