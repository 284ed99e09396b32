// XMODEM in its checksum form: 132-byte blocks and the modem's one-byte replies.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace transfer::xmodem {

inline constexpr std::uint8_t SohByte = 0x01;
inline constexpr std::uint8_t EotByte = 0x04;
inline constexpr std::uint8_t AckByte = 0x06;
inline constexpr std::uint8_t NakByte = 0x15;
inline constexpr std::uint8_t CanByte = 0x18;
inline constexpr std::uint8_t FillByte = 0x1A;
inline constexpr std::size_t DataSize = 128;
inline constexpr std::size_t BlockSize = 132;

using Block = std::array<std::uint8_t, BlockSize>;

// SOH, number, 255 - number, `count` data bytes (at most 128) filled up with 0x1A, and the sum
// of the 128 data bytes modulo 256.
Block buildBlock(std::uint8_t number, const std::uint8_t* data, std::size_t count);

enum class Reply { None, Ack, Nak };

// An ACK anywhere in a delivery wins over any NAK; every other byte ("C" included) is ignored.
Reply scanReply(const std::uint8_t* data, std::size_t size);

} // namespace transfer::xmodem
