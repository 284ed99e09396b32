// Data coding schemes: the TP-DCS octet of a short message and the DCS of USSD strings and cell
// broadcast pages (whose coding groups differ). Reserved groups are read as the GSM 7-bit
// alphabet, as receivers are told to.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace analyser::decode {

enum class Alphabet { Gsm7, EightBit, Ucs2 };

struct DataCoding {
    Alphabet alphabet = Alphabet::Gsm7;
    bool compressed = false;
    std::optional<int> messageClass; // 0..3
    bool autoDelete = false;
    // Message waiting indication groups: active, and 0 voice mail, 1 fax, 2 e-mail, 3 other.
    std::optional<bool> waitingActive;
    int waitingType = 0;
    // CBS/USSD: the text starts with its language (two GSM characters; for UCS2 packed into
    // the first two octets).
    bool languagePrefix = false;
};

DataCoding smsDataCoding(std::uint8_t dcs);
DataCoding broadcastDataCoding(std::uint8_t dcs);

// "7 бит (GSM)", "UCS2, класс 0 (сразу на экран)", ...
std::string describeDataCoding(const DataCoding& coding);

} // namespace analyser::decode
