// The user data of a short message: an optional header of information elements (when TP-UDHI
// is set) and the text. In the 7-bit alphabet TP-UDL counts septets, the header's included,
// and the text starts at the first septet boundary after the header (fill bits between); in
// 8-bit and UCS2 it counts octets.
#pragma once

#include "analyser/decode/DataCoding.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace analyser::decode {

struct HeaderElement {
    std::uint8_t id = 0;
    std::vector<std::uint8_t> data;
};

struct Concatenation {
    int reference = 0;
    int total = 0;
    int sequence = 0;
    bool wideReference = false; // element 08: a 16-bit reference
    bool operator==(const Concatenation&) const = default;
};

struct UserData {
    std::vector<HeaderElement> header;
    std::optional<Concatenation> concatenation;
    std::optional<int> destinationPort; // application port addressing, 8- or 16-bit
    std::optional<int> originatorPort;
    std::string text;                 // UTF-8; for 8-bit data the octets in hexadecimal
    std::vector<std::uint8_t> octets; // the text's octets (septets for 7-bit), header excluded
    bool truncated = false;           // fewer octets than TP-UDL announces
    bool badHeader = false;           // a header element runs past the header's length
};

UserData decodeUserData(std::span<const std::uint8_t> ud, std::size_t udl, bool hasHeader, const DataCoding& coding);

// One line per header element worth naming ("часть 2 из 3, ссылка 42"), in Russian.
std::string describeHeader(const UserData& u);

} // namespace analyser::decode
