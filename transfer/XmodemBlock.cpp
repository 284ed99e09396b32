/*
 * Builds XMODEM checksum blocks and reduces a delivery of modem bytes to one reply.
 */
#include "transfer/XmodemBlock.h"

#include <algorithm>
#include <numeric>

namespace transfer::xmodem {

Block buildBlock(std::uint8_t number, const std::uint8_t* data, std::size_t count) {
    Block block;
    block.fill(FillByte);
    block[0] = SohByte;
    block[1] = number;
    block[2] = static_cast<std::uint8_t>(255 - number);
    // A shorter count leaves the 0x1A fill in place, and a count above 128 is cut to 128.
    std::copy_n(data, std::min(count, DataSize), block.begin() + 3);
    // The fill bytes count too: one data byte 0x01 gives 1 + 127×26 = 3303, which is 0xE7 mod 256.
    block[BlockSize - 1] =
        static_cast<std::uint8_t>(std::accumulate(block.begin() + 3, block.begin() + 3 + DataSize, 0u) & 0xFF);
    return block;
}

Reply scanReply(const std::uint8_t* data, std::size_t size) {
    Reply reply = Reply::None;
    for (std::size_t i = 0; i < size; ++i) {
        // The first ACK returns at once; a NAK is only remembered.
        if (data[i] == AckByte)
            return Reply::Ack;
        if (data[i] == NakByte)
            reply = Reply::Nak;
    }
    return reply;
}

} // namespace transfer::xmodem
