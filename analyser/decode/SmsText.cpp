/*
 * Turns a text-mode SMS header from +CMGR, +CMGL, +CMT or +CDS, with its body lines, into lines of
 * Russian description. describeTextModeSms first works out from the command name where the address
 * starts and what the storage status is. From that field it then decides whether the header is a
 * status report, which statusReport describes, or a message whose later fields it finds by
 * position. Addresses, times and the body each go through a small helper that tries one decoding
 * and falls back to CP1251 text.
 */
#include "analyser/decode/SmsText.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Clock.h"
#include "analyser/decode/DataCoding.h"
#include "analyser/decode/SmsDescription.h"
#include "analyser/decode/SmsTime.h"
#include "analyser/decode/Ucs2.h"
#include "analyser/decode/Utf8.h"

namespace analyser::decode {
namespace {

// Where the fields begin and how to read them; describeTextModeSms fills this in before any field
// is used.
struct Layout {
    bool statusReport = false;
    bool incoming = true;  // REC: received, STO: stored to send
    std::size_t first = 0; // index of the address (or of <fo> in a status report)
    std::string status;
};

// An address the modem wrote in its UCS2 character set.
std::string addressText(const Field& f) {
    // The UCS2 reading is taken only for at least eight hex digits (two UCS2 characters) that
    // decode to dial characters alone; otherwise the field is shown as CP1251.
    if (f.text.size() >= 8 && looksLikeUcs2Hex(f.text)) {
        const std::string decoded = *ucs2HexToUtf8(f.text);
        if (decoded.find_first_not_of("+0123456789*#") == std::string::npos)
            return decoded;
    }
    return printable(fromCp1251(f.text));
}

std::string timeText(const Field& f) {
    // A time that does not parse is shown quoted, as it came.
    if (const auto t = parseClockText(f.text))
        return formatTimestamp(*t);
    return "«" + printable(fromCp1251(f.text)) + "»";
}

std::string bodyText(const std::vector<std::string>& body, std::optional<long> dcs) {
    std::string joined;
    // Body lines are joined with newlines. Trimming serves only the hex check; elsewhere the
    // untrimmed text is shown.
    for (std::size_t i = 0; i < body.size(); ++i)
        joined += (i ? "\n" : "") + body[i];
    // Hexadecimal text may come with spaces around it.
    const std::string_view raw = joined;
    const std::string_view hex = trimmed(raw);
    // With a usable DCS the coding decides, and a UCS2 body that is not valid hex falls through to
    // plain text. Without a DCS, the body counts as UCS2 only when it looks like UCS2 hex.
    if (dcs && *dcs >= 0 && *dcs <= 255) {
        const DataCoding c = smsDataCoding(static_cast<std::uint8_t>(*dcs));
        if (c.alphabet == Alphabet::Ucs2)
            if (const auto text = ucs2HexToUtf8(hex))
                return "Текст (UCS2): " + printable(*text);
        if (c.alphabet == Alphabet::EightBit)
            return "Данные: " + printable(fromCp1251(raw));
        return "Текст: " + printable(fromCp1251(raw));
    }
    if (looksLikeUcs2Hex(hex))
        return "Текст (UCS2): " + printable(*ucs2HexToUtf8(hex));
    return "Текст: " + printable(fromCp1251(raw));
}

// i is the index of <fo>, so the reference is at i+1, the recipient at i+2, its type at i+3
// (skipped), the centre time at i+4, the discharge time at i+5 and the status at i+6. Each line is
// added only when its field exists.
std::string statusReport(const std::vector<Field>& f, std::size_t i, const std::string& heading) {
    // <fo>,<mr>,[<ra>],[<tora>],<scts>,<dt>,<st>
    std::string out = heading + "SMS-STATUS-REPORT (отчёт о доставке)";
    if (const auto mr = fieldNumber(f, i + 1))
        out += ", ссылка " + std::to_string(*mr);
    if (i + 2 < f.size() && !f[i + 2].text.empty())
        out += "\nПолучатель: " + addressText(f[i + 2]);
    if (i + 4 < f.size())
        out += "\nПринято центром SMS: " + timeText(f[i + 4]);
    if (i + 5 < f.size())
        out += "\nВремя состояния: " + timeText(f[i + 5]);
    if (const auto st = fieldNumber(f, i + 6))
        out += "\nСостояние: " + deliveryStatusText(static_cast<int>(*st));
    return out;
}

} // namespace

std::string storageStatusText(std::string_view stat) {
    stat = trimmed(stat);
    // Both the text form of the status and the numeric form are accepted.
    if (stat == "REC UNREAD" || stat == "0")
        return "принятое, не прочитано";
    if (stat == "REC READ" || stat == "1")
        return "принятое, прочитано";
    if (stat == "STO UNSENT" || stat == "2")
        return "сохранённое, не отправлено";
    if (stat == "STO SENT" || stat == "3")
        return "сохранённое, отправлено";
    return {};
}

std::string describeTextModeSms(std::string_view name, std::string_view text, const std::vector<std::string>& body) {
    const auto f = splitFields(text);
    Layout l;
    std::string heading;
    // +CMGL starts with the index and status, so the address is field 2. +CMGR starts with the
    // status, so the address is field 1. +CMT and +CDS start with the address or first octet
    // itself, at field 0.
    if (name == "+CMGL") {
        const auto index = fieldNumber(f, 0);
        if (!index || f.size() < 3)
            return {};
        heading = "Сообщение № " + std::to_string(*index) + ": ";
        l.status = storageStatusText(f[1].text);
        l.first = 2;
    } else if (name == "+CMGR") {
        if (f.size() < 2)
            return {};
        l.status = storageStatusText(f[0].text);
        l.first = 1;
    } else if (name != "+CMT" && name != "+CDS") {
        return {};
    }
    if (!l.status.empty())
        heading += l.status + ". ";
    // No status, as in +CMT, counts as incoming; a stored message counts as incoming only when it
    // was received.
    l.incoming = l.status.empty() || l.status.starts_with("принятое");
    // A status report is told by an unquoted numeric first field where a message would have its
    // quoted address.
    l.statusReport = name == "+CDS" || (l.first < f.size() && !f[l.first].quoted && toNumber(f[l.first].text));
    if (l.statusReport)
        return statusReport(f, l.first, heading);
    if (l.first >= f.size())
        return {};

    const std::size_t a = l.first;
    std::string out = heading + (l.incoming ? "SMS (текстовый режим), входящее" : "SMS (текстовый режим), исходящее");
    out += (l.incoming ? "\nОтправитель: " : "\nПолучатель: ") + addressText(f[a]);
    if (a + 1 < f.size() && !f[a + 1].text.empty())
        out += " (" + addressText(f[a + 1]) + ")";
    // A received message has its time stamp next; +CMGR of a stored one has no such field.
    std::size_t extra = a + 2;
    // Received messages and every +CMGL line have the time stamp at a+2, so the +CSDH fields start
    // at a+3; a stored outgoing +CMGR has no time stamp, so they start at a+2.
    if (l.incoming || name == "+CMGL") {
        if (a + 2 < f.size() && !f[a + 2].text.empty())
            out += "\nВремя центра SMS: " + timeText(f[a + 2]);
        extra = a + 3;
    }
    // The fields +CSDH=1 adds: +CMGR and +CMT: <type>,<fo>,<pid>,<dcs>,...; +CMGL: <type>,<length>.
    std::optional<long> dcs;
    if (name != "+CMGL")
        dcs = fieldNumber(f, extra + 3);
    if (dcs && *dcs >= 0 && *dcs <= 255)
        out += "\nКодировка: " + describeDataCoding(smsDataCoding(static_cast<std::uint8_t>(*dcs)));
    if (name != "+CMGL") {
        // <sca> follows <dcs>, after <vp> in a stored message to send.
        const std::size_t sca = extra + (l.incoming ? 4 : 5);
        if (sca < f.size() && !f[sca].text.empty())
            out += "\nЦентр SMS: " + addressText(f[sca]);
    }
    if (!body.empty())
        out += "\n" + bodyText(body, dcs);
    return out;
}

} // namespace analyser::decode
