/*
 * Decodes the string of a +CUSD answer by its data coding scheme and words the whole answer for
 * the table. decodeUssdString takes the alphabet from broadcastDataCoding. It then tries, in turn,
 * UCS2 hexadecimal, packed septets that pass mostlyOrdinary, UCS2 text announced as 7-bit, and
 * finally Windows-1251 bytes. describeUssd splits the fields, names the result code and appends
 * the decoded text with a mark of how it came.
 */
#include "analyser/decode/Ussd.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/DataCoding.h"
#include "analyser/decode/Gsm7.h"
#include "analyser/decode/Ucs2.h"
#include "analyser/decode/Utf8.h"

#include <array>

namespace analyser::decode {
namespace {

constexpr std::uint8_t CarriageReturn = 0x0D;

bool onlyDecimal(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Every septet is some character, so hexadecimal that is really plain text also unpacks to
// "text"; real text is mostly Latin letters, digits, spaces and common punctuation.
bool mostlyOrdinary(const std::vector<std::uint8_t>& septets) {
    std::size_t ordinary = 0;
    for (const std::uint8_t s : septets) {
        const bool letter = (s >= 0x41 && s <= 0x5A) || (s >= 0x61 && s <= 0x7A);
        const bool common = (s >= 0x20 && s <= 0x3F && s != 0x24) || s == 0x0A || s == CarriageReturn || s == 0x00;
        if (letter || common)
            ++ordinary;
    }
    // At least three quarters must be ordinary: with 8 septets, 6 pass (24 >= 24) and 5 fail (20 <
    // 24). An empty list never passes.
    return !septets.empty() && ordinary * 4 >= septets.size() * 3;
}

std::optional<std::vector<std::uint8_t>> packedSeptets(std::string_view raw) {
    // A string of only decimal digits, such as "1234", is kept as text even though it is valid
    // hexadecimal.
    if (raw.size() < 4 || raw.size() % 2 != 0 || onlyDecimal(raw))
        return std::nullopt;
    const auto octets = hexBytes(raw);
    if (!octets)
        return std::nullopt;
    auto septets = unpackAllSeptets(*octets);
    // Seven spare bits in the last octet hold a CR that is no part of the text (or zeros, from
    // senders that skip the CR).
    if (octets->size() % 7 == 0 && !septets.empty() && (septets.back() == CarriageReturn || septets.back() == 0))
        septets.pop_back();
    if (!mostlyOrdinary(septets))
        return std::nullopt;
    return septets;
}

// Moves the two characters before a CR at index 2 out of the text. For example, "en\rHello"
// returns "en" and leaves "Hello". Otherwise the text is untouched and the language is empty.
std::string takeLanguage(std::string& text) {
    // Two letters and a CR.
    if (text.size() >= 3 && text[2] == '\r') {
        std::string language = text.substr(0, 2);
        text.erase(0, 3);
        return language;
    }
    return {};
}

} // namespace

UssdText decodeUssdString(std::string_view raw, std::optional<int> dcs) {
    UssdText out;
    // With no scheme, or one that does not fit an octet, the string is read as Windows-1251.
    if (!dcs || *dcs < 0 || *dcs > 255) {
        out.text = fromCp1251(raw);
        return out;
    }
    const DataCoding coding = broadcastDataCoding(static_cast<std::uint8_t>(*dcs));
    // UCS2 that is not whole four-digit hexadecimal units skips the 7-bit branch below and ends as
    // Windows-1251.
    if (coding.alphabet == Alphabet::Ucs2 && raw.size() % 4 == 0 && isHex(raw)) {
        const auto octets = *hexBytes(raw);
        std::span<const std::uint8_t> body(octets);
        // In UCS2 the prefix is two octets holding two packed septets, unpacked into two GSM
        // characters.
        if (coding.languagePrefix && body.size() >= 2) {
            out.language = gsm7ToUtf8(unpackSeptets(body.first(2), 2));
            body = body.subspan(2);
        }
        out.text = ucs2ToUtf8(body);
        out.ucs2Hex = true;
        return out;
    }
    if (coding.alphabet == Alphabet::Gsm7) {
        if (const auto septets = packedSeptets(raw)) {
            out.text = gsm7ToUtf8(*septets);
            out.packed = true;
        } else if (looksLikeUcs2Hex(raw)) {
            // The dereference holds because looksLikeUcs2Hex has just checked the same length and
            // hexadecimal conditions that ucs2HexToUtf8 needs.
            out.text = *ucs2HexToUtf8(raw);
            out.ucs2Hex = true;
        } else {
            out.text = fromCp1251(raw);
        }
        // The prefix is cut from the decoded text, whichever of the three ways it was decoded.
        if (coding.languagePrefix)
            out.language = takeLanguage(out.text);
        return out;
    }
    // Any other alphabet, such as 8-bit, is shown as the bytes themselves.
    out.text = fromCp1251(raw);
    return out;
}

std::string describeUssd(std::string_view text) {
    static constexpr std::array<const char*, 6> Results = {
        "дальнейших действий не требуется", "сеть ждёт ответа пользователя", "сеанс USSD завершён сетью",
        "ответил другой клиент модема",     "операция не поддерживается",    "истекло время ожидания сети"};
    const auto fields = splitFields(text);
    // Field 0 is <m>. Without a number there, nothing is described and the empty string is
    // returned.
    const auto m = fieldNumber(fields, 0);
    if (!m)
        return {};
    std::string out = "USSD: ";
    // Codes 0..5 are named; any other, such as 7, is shown as "результат 7".
    if (*m >= 0 && *m < static_cast<long>(Results.size()))
        out += Results[static_cast<std::size_t>(*m)];
    else
        out += "результат " + std::to_string(*m);
    if (fields.size() < 2)
        return out;
    std::optional<int> dcs;
    // When field 2 gives no number, dcs stays nullopt and the string is read as plain text.
    if (const auto d = fieldNumber(fields, 2))
        dcs = static_cast<int>(*d);
    const UssdText t = decodeUssdString(fields[1].text, dcs);
    out += "\nТекст";
    if (t.packed)
        out += " (7 бит, упакованный)";
    else if (t.ucs2Hex)
        out += " (UCS2)";
    if (!t.language.empty())
        out += " на языке «" + printable(t.language) + "»";
    // Both the language and the text pass through printable, so control characters cannot break
    // the table row.
    out += ": " + printable(t.text);
    return out;
}

} // namespace analyser::decode
