/*
 * Turns stored message PDUs into what the AT commands print, and reads typed text back, switching
 * on the +CSCS name. "UCS2" means hex digits of UCS-2 code units, and any other name means the
 * terminal's own bytes. messageBody strips the service centre field before it measures or decodes
 * the TPDU.
 */
#include "MessageText.h"

#include "SmsPdu.h"
#include "TextCodec.h"

#include <algorithm>

namespace modemsim {

std::string terminalText(std::u32string_view text, const std::string& charset) {
    return charset == "UCS2" ? toHex(toUcs2(text)) : toTerminalBytes(text);
}

std::optional<std::u32string> textFromTerminal(std::string_view bytes, const std::string& charset) {
    if (charset != "UCS2")
        return fromTerminalBytes(bytes);
    auto octets = fromHex(bytes);
    // UCS-2 needs two octets per character, so bad hex or an odd octet count is rejected.
    if (!octets || octets->size() % 2 != 0)
        return std::nullopt;
    return fromUcs2(*octets);
}

std::string messageBody(const Octets& pdu, bool textMode, const std::string& charset) {
    // When the service centre field cannot be measured, the whole PDU counts as that field and the
    // TPDU comes out empty.
    const std::size_t smsc = smscFieldLength(pdu).value_or(pdu.size());
    const Octets tpdu(pdu.begin() + static_cast<std::ptrdiff_t>(smsc), pdu.end());
    if (!textMode)
        return "," + std::to_string(tpdu.size()) + "\r\n" + toHex(pdu);
    auto message = decodeDeliver(tpdu);
    // A TPDU that does not decode still gives the text-mode layout, with empty fields.
    if (!message)
        return "\"\",,\"\"\r\n";
    std::string data;
    const UserData& ud = message->data;
    if (alphabetOf(ud.dcs) == Alphabet::Gsm7) {
        data = terminalText(textOf(ud).value_or(U""), charset);
    } else {
        // The first user-data octet is the header length, so the header spans that many octets
        // plus one: a first octet of 5 skips 6. min() keeps a header longer than the data from
        // running past its end.
        std::size_t header = ud.hasHeader && !ud.octets.empty() ? ud.octets[0] + 1u : 0;
        data = toHex(Octets(ud.octets.begin() + static_cast<std::ptrdiff_t>(std::min(header, ud.octets.size())),
                            ud.octets.end()));
    }
    const Address& oa = message->originator;
    return "\"" + terminalText(fromUtf8(oa.text), charset) + "\",,\"" + textModeTime(message->serviceCentreTime) +
           "\"\r\n" + data;
}

} // namespace modemsim
