// XMODEM checksum blocks made by hand, for tests of the firmware loader.
#pragma once

#include <string>

namespace simtest {

// Protocol bytes, declared here again so that a change in the receiver shows up.
constexpr char SOH = 0x01, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18;

struct BlockFault {
    bool checksum = false;
    bool complement = false;
};

// SOH, number, 255 - number, 128 data bytes fill, fill + 1, ... and their 8-bit sum.
inline std::string block(unsigned number, char fill, BlockFault fault = {}) {
    std::string b;
    b += SOH;
    b += static_cast<char>(number & 0xff);
    b += static_cast<char>((255 - number + (fault.complement ? 1 : 0)) & 0xff);
    unsigned sum = 0;
    for (int i = 0; i < 128; ++i) {
        char c = static_cast<char>(fill + i);
        b += c;
        sum += static_cast<unsigned char>(c);
    }
    b += static_cast<char>((sum + (fault.checksum ? 1 : 0)) & 0xff);
    return b;
}

// A block carrying `data` (at most 128 bytes), filled up with 0x1A as an uploader does.
inline std::string blockOf(unsigned number, std::string data) {
    data.resize(128, '\x1a');
    std::string b;
    b += SOH;
    b += static_cast<char>(number & 0xff);
    b += static_cast<char>((255 - number) & 0xff);
    unsigned sum = 0;
    for (char c : data)
        sum += static_cast<unsigned char>(c);
    return b + data + static_cast<char>(sum & 0xff);
}

inline std::string blockData(unsigned number, char fill) {
    return block(number, fill).substr(3, 128);
}

} // namespace simtest
