// "+CUSD: <m>[,<str>,<dcs>]": the network's answer to a USSD request.
//
// The string comes as the modem's character set gives it, so it is read by the coding scheme:
//   UCS2: four hexadecimal digits a character when it is such text, else the text itself;
//   GSM 7-bit: packed septets in hexadecimal when the string is an even number (at least four)
//     of hexadecimal digits, not only decimal ones, that unpack to text of mostly Latin letters,
//     digits, spaces and common punctuation (a CR or zeros filling the last octet dropped);
//     else UCS2 when it reads as UCS2 text (modems that announce 7 bits and send UCS2); else
//     the text itself;
//   8-bit: the text itself.
// A language prefix the scheme announces is shown apart from the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analyser::decode {

struct UssdText {
    std::string text;     // UTF-8
    bool packed = false;  // came as 7-bit packed hexadecimal
    bool ucs2Hex = false; // came as UCS2 hexadecimal
    std::string language; // "en", from a language prefix
};

// The string of a +CUSD with its <dcs> (nullopt when the modem gave none: plain text).
UssdText decodeUssdString(std::string_view raw, std::optional<int> dcs);

// The fields after "+CUSD:"; empty when they do not parse.
std::string describeUssd(std::string_view fields);

} // namespace analyser::decode
