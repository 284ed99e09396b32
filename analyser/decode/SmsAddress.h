// Addresses in SMS PDUs. A TP address (originator, destination, recipient) starts with the
// number of useful semi-octets; the service centre's address (RP layer) with the number of
// octets that follow, its type included. Then the type of number (bits 6..4) and numbering plan
// (bits 3..0), then the digits two to an octet, low semi-octet first, F filling the last. An
// alphanumeric address (type 5) holds GSM 7-bit packed text instead.
#pragma once

#include "analyser/decode/PduReader.h"

#include <cstdint>
#include <optional>
#include <string>

namespace analyser::decode {

struct SmsAddress {
    std::string text; // digits ("+" first when international) or the alphanumeric name, UTF-8
    int typeOfNumber = 0;
    int numberingPlan = 0;
    bool operator==(const SmsAddress&) const = default;
};

// nullopt when the PDU ends inside the address.
std::optional<SmsAddress> readTpAddress(PduReader& reader);
// An empty optional for the length octet 00 (no address: the modem's own setting is used);
// `ok` is false when the PDU ends inside the address.
std::optional<SmsAddress> readScAddress(PduReader& reader, bool& ok);

// Semi-octet digits: 0-9, * # a b c, F ends.
std::string semiOctetDigits(std::span<const std::uint8_t> octets, std::size_t maxDigits);

// "международный", "буквенно-цифровой", ...
std::string typeOfNumberText(int ton);
// The address with its type when the type is worth saying.
std::string describeAddress(const SmsAddress& a);

} // namespace analyser::decode
