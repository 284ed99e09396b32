// decodeSubmitted(): the message typed or sent after the "> " prompt.
#include "analyser/decode/AnswerDecoder.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Gsm7.h"
#include "analyser/decode/Plural.h"
#include "analyser/decode/SmsDescription.h"
#include "analyser/decode/SmsPdu.h"
#include "analyser/decode/Ucs2.h"
#include "analyser/decode/Utf8.h"

namespace analyser::decode {
namespace {

// Ctrl-Z ends the typed message and sends it; Esc abandons it.
constexpr char CtrlZ = 0x1A;
constexpr char Esc = 0x1B;

// How many messages a text takes: 160 septets or 70 UCS2 characters alone, 153 or 67 a part
// once the concatenation header takes its room.
std::string partsText(std::string_view utf8) {
    // A text that converts to GSM 7-bit is counted in the septets the conversion yields; otherwise
    // it is counted in UTF-16 units.
    std::size_t units = 0;
    std::size_t perOne = 160;
    std::size_t perPart = 153;
    std::string alphabet = "7 бит";
    if (const auto septets = utf8ToGsm7(utf8)) {
        units = septets->size();
    } else {
        alphabet = "UCS2";
        perOne = 70;
        perPart = 67;
        for (const char c : utf8) {
            const auto b = static_cast<unsigned char>(c);
            // Counting each byte that is not a UTF-8 continuation byte counts characters; lead
            // bytes of four-byte sequences count twice.
            if ((b & 0xC0) != 0x80)
                units += b >= 0xF0 ? 2 : 1; // a character past U+FFFF takes a surrogate pair
        }
    }
    // One message while the count fits perOne; otherwise it is split into parts of perPart,
    // rounded up. 161 septets give (161 + 152)/153 = 2 parts and 307 give 3; 71 UCS2 units give 2.
    const std::size_t parts = units <= perOne ? 1 : (units + perPart - 1) / perPart;
    return countText(static_cast<long>(units), "знак", "знака", "знаков") +
           (alphabet == "UCS2" ? " UCS2" : " алфавита GSM") + ", частей SMS: " + std::to_string(parts);
}

std::string addressText(const Field& f) {
    // Same rule as in the text-mode headers: a UCS2 hex address is used only when it decodes to
    // dial characters alone.
    if (f.text.size() >= 8 && looksLikeUcs2Hex(f.text)) {
        const std::string decoded = *ucs2HexToUtf8(f.text);
        if (decoded.find_first_not_of("+0123456789*#") == std::string::npos)
            return decoded;
    }
    return printable(fromCp1251(f.text));
}

} // namespace

std::string decodeSubmitted(std::string_view command, std::string_view body) {
    command = trimmed(command);
    const bool send = startsWithNoCase(command, "AT+CMGS=");
    // AT+CMGW may come without parameters, so only its prefix is checked.
    const bool write = startsWithNoCase(command, "AT+CMGW");
    if (!send && !write)
        return {};
    constexpr char Stops[] = {CtrlZ, Esc};
    // Only what comes before the first Ctrl-Z or Esc is the message; if an Esc comes first, the
    // message was cancelled and nothing is decoded.
    const std::size_t stop = body.find_first_of(std::string_view(Stops, 2));
    const bool abandoned = stop != std::string_view::npos && body[stop] == Esc;
    body = body.substr(0, stop);
    const std::string heading = send ? "Отправка SMS" : "Запись SMS в память";
    if (abandoned)
        return heading + " отменена (Esc)";

    const std::size_t equals = command.find('=');
    const auto fields =
        equals == std::string_view::npos ? std::vector<Field>{} : splitFields(command.substr(equals + 1));
    // PDU mode: the parameter is the TPDU's length, a bare number.
    if (!fields.empty() && !fields[0].quoted && toNumber(fields[0].text)) {
        std::string hex;
        // Line breaks and spaces between the hex digits are dropped before conversion.
        for (const char c : body)
            if (c != '\r' && c != '\n' && c != ' ')
                hex += c;
        const auto octets = hexBytes(hex);
        if (!octets || octets->empty())
            return heading + " (PDU): не шестнадцатеричные данные";
        const long length = *toNumber(fields[0].text);
        // A SUBMIT goes from the modem, so FromModem picks the type. A negative length is not
        // passed on, which leaves the service centre field assumed present.
        const SmsPdu pdu = parseSmsPdu(*octets, SmsDirection::FromModem,
                                       length >= 0 ? std::optional<std::size_t>(length) : std::nullopt);
        return heading + " (PDU)\n" + describeSms(pdu);
    }
    std::string out = heading + " (текстовый режим)";
    if (!fields.empty() && !fields[0].text.empty())
        out += "\nПолучатель: " + addressText(fields[0]);
    std::string text;
    // CR becomes a newline and LF is dropped, so CR LF counts as one line break; trailing breaks
    // are then removed before the parts are counted.
    for (const char c : body)
        if (c != '\n')
            text += c == '\r' ? '\n' : c;
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Eight or more hex digits (at least two UCS2 characters) are read as UCS2 hex; anything else
    // is read as CP1251.
    if (looksLikeUcs2Hex(text) && text.size() >= 8) {
        const std::string decoded = *ucs2HexToUtf8(text);
        return out + "\nТекст (UCS2): " + printable(decoded) + "\n" + partsText(decoded);
    }
    const std::string utf8 = fromCp1251(text);
    return out + "\nТекст: " + printable(utf8) + "\n" + partsText(utf8);
}

} // namespace analyser::decode
