#include "analyser/decode/SmsAnswer.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/SmsDescription.h"
#include "analyser/decode/SmsPdu.h"
#include "analyser/decode/SmsText.h"
#include "analyser/decode/Utf8.h"

#include <optional>

namespace analyser::decode {
namespace {

struct PduHeader {
    std::size_t length = 0;
    std::optional<long> index;
    std::optional<long> status;
    std::string alpha;
};

bool bare(const Field& f) {
    return !f.quoted && toNumber(f.text).has_value();
}

// The PDU-mode layouts: +CMGR <stat>,[<alpha>],<length>; +CMGL <index>,<stat>,[<alpha>],<length>;
// +CMT [<alpha>],<length>; +CDS <length>.
std::optional<PduHeader> pduHeader(std::string_view name, const std::vector<Field>& f) {
    if (f.empty() || !bare(f.back()) || *toNumber(f.back().text) < 0)
        return std::nullopt;
    PduHeader h;
    h.length = static_cast<std::size_t>(*toNumber(f.back().text));
    std::size_t alpha = f.size();
    if (name == "+CMGR" && (f.size() == 2 || f.size() == 3) && bare(f[0])) {
        h.status = toNumber(f[0].text);
        alpha = 1;
    } else if (name == "+CMGL" && (f.size() == 3 || f.size() == 4) && bare(f[0]) && bare(f[1])) {
        h.index = toNumber(f[0].text);
        h.status = toNumber(f[1].text);
        alpha = 2;
    } else if (name == "+CMT" && (f.size() == 1 || f.size() == 2)) {
        alpha = 0;
    } else if (name == "+CDS" && f.size() == 1) {
    } else {
        return std::nullopt;
    }
    if (alpha + 1 < f.size())
        h.alpha = printable(fromCp1251(f[alpha].text));
    return h;
}

bool isFinalResult(std::string_view line) {
    return line == "OK" || line == "ERROR" || startsWithNoCase(line, "+CMS ERROR") ||
           startsWithNoCase(line, "+CME ERROR");
}

// A status report in text mode is the header alone: <fo> stands bare where a message has its
// quoted address.
bool isTextReportHeader(std::string_view name, const std::vector<Field>& f) {
    if (name == "+CDS")
        return true;
    const std::size_t fo = name == "+CMGL" ? 2 : 1;
    return (name == "+CMGR" || name == "+CMGL") && f.size() > fo + 1 && bare(f[fo]);
}

bool finalResultFollows(const std::vector<std::string>& lines, std::size_t from) {
    while (from < lines.size() && trimmed(lines[from]).empty())
        ++from;
    return from < lines.size() && isFinalResult(trimmed(lines[from]));
}

// The text keeps its own spaces; only the line end goes.
std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    return line;
}

std::string pduPrefix(const PduHeader& h) {
    std::string out;
    if (h.index)
        out += "Сообщение № " + std::to_string(*h.index) + ": ";
    if (h.status) {
        const std::string s = storageStatusText(std::to_string(*h.status));
        if (!s.empty())
            out += s + ". ";
    }
    if (!h.alpha.empty())
        out += "«" + h.alpha + "» ";
    return out;
}

} // namespace

bool isMessageHeader(std::string_view name) {
    return name == "+CMGR" || name == "+CMGL" || name == "+CMT" || name == "+CDS";
}

std::string describeMessageAt(const std::vector<std::string>& lines, std::size_t at, std::size_t& next) {
    const InfoLine info = splitInfo(lines[at]);
    next = at + 1;
    const auto fields = splitFields(info.rest);
    // A header in the PDU-mode layout cannot be text mode, whose status and address are quoted.
    if (const auto h = pduHeader(info.name, fields)) {
        const std::string_view body = at + 1 < lines.size() ? trimmed(lines[at + 1]) : std::string_view();
        const auto octets = hexBytes(body);
        if (!octets || octets->empty())
            return pduPrefix(*h) + "SMS в режиме PDU: нет шестнадцатеричных данных после заголовка";
        next = at + 2;
        // Stored messages with status 2 or 3 are the modem's own, waiting to go or gone.
        const bool outgoing = h->status && (*h->status == 2 || *h->status == 3);
        const SmsPdu pdu = parseSmsPdu(*octets, outgoing ? SmsDirection::FromModem : SmsDirection::ToModem, h->length);
        return pduPrefix(*h) + describeSms(pdu);
    }
    std::vector<std::string> body;
    while (!isTextReportHeader(info.name, fields) && next < lines.size()) {
        const std::string_view line = trimmed(lines[next]);
        if (isMessageHeader(splitInfo(line).name))
            break;
        // A message whose whole text is "OK" is followed by the real final result.
        if (isFinalResult(line) && !(body.empty() && finalResultFollows(lines, next + 1)))
            break;
        body.emplace_back(withoutLineEnd(lines[next]));
        ++next;
    }
    // A text-mode body of a single message, without a following header, is trailed by an empty
    // line some modems add; it is no part of the text.
    while (!body.empty() && body.back().empty())
        body.pop_back();
    return describeTextModeSms(info.name, info.rest, body);
}

} // namespace analyser::decode
