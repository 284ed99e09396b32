/*
 * Reads a DCS octet into DataCoding by its coding group, the high four bits, with one table for
 * short messages and another for cell broadcast and USSD, and describes the result in Russian. A
 * group that neither function matches leaves the defaults: GSM 7-bit, no class and no waiting
 * indication.
 */
#include "analyser/decode/DataCoding.h"

#include <array>

namespace analyser::decode {
namespace {

// Bits 3..2 select the alphabet: 01 is 8-bit, 10 is UCS2, and 00 and 11 are GSM 7-bit. For example
// 0x08 gives 2, so UCS2.
Alphabet alphabetBits(std::uint8_t dcs) {
    switch ((dcs >> 2) & 0x03) {
    case 1:
        return Alphabet::EightBit;
    case 2:
        return Alphabet::Ucs2;
    default:
        return Alphabet::Gsm7;
    }
}

} // namespace

DataCoding smsDataCoding(std::uint8_t dcs) {
    DataCoding c;
    const unsigned group = dcs >> 4;
    // Bit 6 marks automatic deletion, bit 5 compression, and bit 4 makes the low two bits a class;
    // 0x11 is GSM 7-bit class 1.
    if (group <= 0x07) { // general data coding, 01xx marked for automatic deletion
        c.autoDelete = (dcs & 0x40) != 0;
        c.compressed = (dcs & 0x20) != 0;
        c.alphabet = alphabetBits(dcs);
        if (dcs & 0x10)
            c.messageClass = dcs & 0x03;
    } else if (group >= 0x0C && group <= 0x0E) { // message waiting: discard, store, store UCS2
        // Bit 3 says the indication is active and the low two bits give its type; 0xD8 is an
        // active voice-mail indication in GSM 7-bit.
        c.alphabet = group == 0x0E ? Alphabet::Ucs2 : Alphabet::Gsm7;
        c.waitingActive = (dcs & 0x08) != 0;
        c.waitingType = dcs & 0x03;
    } else if (group == 0x0F) {
        c.alphabet = (dcs & 0x04) ? Alphabet::EightBit : Alphabet::Gsm7;
        c.messageClass = dcs & 0x03;
    }
    return c;
}

DataCoding broadcastDataCoding(std::uint8_t dcs) {
    DataCoding c;
    const unsigned group = dcs >> 4;
    // 0x10 and 0x11 both mark a language prefix, the first in GSM 7-bit and the second in UCS2.
    // Groups 4..7 below read like the SMS general group but have no auto-delete bit.
    if (dcs == 0x10) {
        c.languagePrefix = true;
    } else if (dcs == 0x11) {
        c.alphabet = Alphabet::Ucs2;
        c.languagePrefix = true;
    } else if (group >= 0x04 && group <= 0x07) {
        c.compressed = (dcs & 0x20) != 0;
        c.alphabet = alphabetBits(dcs);
        if (dcs & 0x10)
            c.messageClass = dcs & 0x03;
    } else if (group == 0x09) { // message with a user data header
        c.alphabet = alphabetBits(dcs);
        c.messageClass = dcs & 0x03;
    } else if (group == 0x0F) {
        c.alphabet = (dcs & 0x04) ? Alphabet::EightBit : Alphabet::Gsm7;
        c.messageClass = dcs & 0x03;
    }
    return c;
}

std::string describeDataCoding(const DataCoding& c) {
    static constexpr std::array<const char*, 4> Classes = {"класс 0 (сразу на экран)", "класс 1 (в память модема)",
                                                           "класс 2 (на SIM-карту)", "класс 3 (для терминала)"};
    static constexpr std::array<const char*, 4> Waiting = {"голосовая почта", "факс", "электронная почта", "другое"};
    std::string out;
    switch (c.alphabet) {
    case Alphabet::Gsm7:
        out = "7 бит (алфавит GSM)";
        break;
    case Alphabet::EightBit:
        out = "8 бит (данные)";
        break;
    case Alphabet::Ucs2:
        out = "UCS2 (16 бит)";
        break;
    }
    if (c.compressed)
        out += ", сжатый текст";
    // Masking with 3 keeps any stored class inside the table. The waiting indication is shown only
    // when waitingActive holds a value, and languagePrefix is not described at all.
    if (c.messageClass)
        out += std::string(", ") + Classes[static_cast<std::size_t>(*c.messageClass & 3)];
    if (c.autoDelete)
        out += ", удалить после прочтения";
    if (c.waitingActive)
        out += std::string(", извещение: ") + Waiting[static_cast<std::size_t>(c.waitingType & 3)] +
               (*c.waitingActive ? " — есть сообщения" : " — сообщений нет");
    return out;
}

} // namespace analyser::decode
