/*
 * Reads SMS PDU addresses from a PduReader and formats them. Both readers take the length octet
 * and the type octet, then hand the address octets to fromDigits. fromDigits splits the type into
 * type of number and numbering plan, then decodes either semi-octet digits or packed GSM 7-bit
 * text.
 */
#include "analyser/decode/SmsAddress.h"

#include "analyser/decode/Gsm7.h"
#include "analyser/decode/Utf8.h"

#include <array>

namespace analyser::decode {
namespace {

constexpr int International = 1;
constexpr int Alphanumeric = 5;

SmsAddress fromDigits(std::uint8_t type, std::span<const std::uint8_t> octets, std::size_t maxDigits) {
    SmsAddress a;
    a.typeOfNumber = (type >> 4) & 0x07;
    a.numberingPlan = type & 0x0F;
    if (a.typeOfNumber == Alphanumeric) {
        // maxDigits counts semi-octets, which are 4-bit units. So 14 semi-octets are 56 bits,
        // which hold 8 septets.
        const std::size_t septets = maxDigits * 4 / 7;
        a.text = printable(gsm7ToUtf8(unpackSeptets(octets, septets)));
        return a;
    }
    a.text = semiOctetDigits(octets, maxDigits);
    if (a.typeOfNumber == International && !a.text.empty())
        a.text.insert(a.text.begin(), '+');
    return a;
}

} // namespace

std::string semiOctetDigits(std::span<const std::uint8_t> octets, std::size_t maxDigits) {
    static constexpr std::array<char, 15> Digits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                    '8', '9', '*', '#', 'a', 'b', 'c'};
    std::string out;
    for (const std::uint8_t o : octets) {
        // The low nibble comes first: octet 0x21 gives "12", and 0xF1 gives "1" and then stops at
        // the F filler.
        for (const unsigned nibble : {o & 0x0Fu, static_cast<unsigned>(o >> 4)}) {
            if (out.size() >= maxDigits || nibble == 0x0F)
                return out;
            out += Digits[nibble];
        }
    }
    return out;
}

std::optional<SmsAddress> readTpAddress(PduReader& reader) {
    const std::size_t digits = reader.byte();
    const std::uint8_t type = reader.byte();
    // Digits are packed two to an octet, rounded up, so 11 digits take 6 octets. isShort is
    // checked once, after all three reads.
    const auto octets = reader.take((digits + 1) / 2);
    if (reader.isShort())
        return std::nullopt;
    return fromDigits(type, octets, digits);
}

std::optional<SmsAddress> readScAddress(PduReader& reader, bool& ok) {
    const std::size_t length = reader.byte();
    ok = !reader.isShort();
    if (length == 0 || !ok)
        return std::nullopt;
    const std::uint8_t type = reader.byte();
    // The SC length counts the type octet too, hence one octet fewer of digits. The digit limit is
    // then two per octet, and an F filler ends the number early.
    const auto octets = reader.take(length - 1);
    ok = !reader.isShort();
    if (!ok)
        return std::nullopt;
    return fromDigits(type, octets, octets.size() * 2);
}

std::string typeOfNumberText(int ton) {
    static constexpr std::array<const char*, 8> Types = {
        "тип номера неизвестен", "международный",     "национальный", "специальный номер сети",
        "абонентский",           "буквенно-цифровой", "сокращённый",  "зарезервированный тип"};
    // Masking to three bits keeps the index inside the eight-entry table.
    return Types[static_cast<std::size_t>(ton & 7)];
}

std::string describeAddress(const SmsAddress& a) {
    const std::string text = a.text.empty() ? "(пусто)" : a.text;
    if (a.typeOfNumber == Alphanumeric)
        return "«" + text + "» (буквенно-цифровой)";
    // The leading "+" already marks an international number, so no type is added.
    if (a.typeOfNumber == International)
        return text;
    return text + " (" + typeOfNumberText(a.typeOfNumber) + ")";
}

} // namespace analyser::decode
