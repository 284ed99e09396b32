/*
 * Parses an SMS PDU octet string into an SmsPdu and reports in Russian where it ends early or
 * where its length disagrees. parseSmsPdu uses the given TPDU length to decide whether a service
 * centre field leads, and reads it if so. It then reads the first octet, whose low two bits,
 * together with the direction, pick readDeliver, readSubmit or readStatusReport; each of these
 * ends in readUserData when the PDU reaches that far. All of them advance one shared PduReader and
 * fill one SmsPdu, so their read order is the wire order. The flag helpers read the stored first
 * octet afterwards and answer only for the types that carry each bit.
 */
#include "analyser/decode/SmsPdu.h"

#include "analyser/decode/PduReader.h"

#include <algorithm>

namespace analyser::decode {
namespace {

// Bit masks in the first octet; some bits mean something only for certain types, and the flag
// functions below check the type before reading them.
constexpr std::uint8_t UdhiBit = 0x40;
constexpr std::uint8_t ReplyPathBit = 0x80;
constexpr std::uint8_t StatusReportBit = 0x20;
constexpr std::uint8_t MoreMessagesBit = 0x04; // set when no more are waiting
// Same bit as MoreMessagesBit; rejectDuplicates tells the two apart by answering only for SUBMIT.
constexpr std::uint8_t RejectDuplicatesBit = 0x04;

// Parameter indicator bits of a status report.
constexpr std::uint8_t PidPresent = 0x01;
constexpr std::uint8_t DcsPresent = 0x02;
constexpr std::uint8_t UdlPresent = 0x04;

// Only the low two bits, the message type indicator, matter, and each value names a different type
// per direction: 1 is SUBMIT-REPORT towards the modem but SUBMIT from it, and 3 is reserved either
// way.
SmsType typeOf(std::uint8_t firstOctet, SmsDirection direction) {
    const bool toModem = direction == SmsDirection::ToModem;
    switch (firstOctet & 0x03) {
    case 0:
        return toModem ? SmsType::Deliver : SmsType::DeliverReport;
    case 1:
        return toModem ? SmsType::SubmitReport : SmsType::Submit;
    case 2:
        return toModem ? SmsType::StatusReport : SmsType::Command;
    default:
        return SmsType::Reserved;
    }
}

// Fills a zero-initialised array; callers test the reader's isShort afterwards rather than here.
std::array<std::uint8_t, 7> seven(PduReader& r) {
    std::array<std::uint8_t, 7> out{};
    const auto part = r.take(7);
    std::copy(part.begin(), part.end(), out.begin());
    return out;
}

void readUserData(PduReader& r, SmsPdu& p) {
    // The length octet is read before the short check, so a PDU ending right after the fixed
    // fields is reported and hasUserData stays false.
    p.userDataLength = r.byte();
    if (r.isShort()) {
        p.problem = "PDU обрывается до данных сообщения";
        return;
    }
    p.hasUserData = true;
    // Everything left in the reader goes to decodeUserData, which trims it to what the length and
    // coding need; UDHI in the first octet says whether a header leads.
    p.userData = decodeUserData(r.rest(), p.userDataLength, (p.firstOctet & UdhiBit) != 0, p.coding);
    if (p.userData.truncated)
        p.problem = "данные сообщения короче, чем указано в их длине";
}

void readDeliver(PduReader& r, SmsPdu& p) {
    p.address = readTpAddress(r);
    p.protocolId = r.byte();
    p.dcs = r.byte();
    p.coding = smsDataCoding(p.dcs);
    p.serviceCentreTime = seven(r);
    // One check after all the fixed fields: a missing address, or a reader gone short, stops
    // decoding before the user data.
    if (!p.address || r.isShort()) {
        p.problem = "PDU обрывается до данных сообщения";
        return;
    }
    readUserData(r, p);
}

void readSubmit(PduReader& r, SmsPdu& p) {
    p.messageReference = r.byte();
    p.address = readTpAddress(r);
    p.protocolId = r.byte();
    p.dcs = r.byte();
    p.coding = smsDataCoding(p.dcs);
    // TP-VPF, bits 3 and 4 of the first octet, sets how many validity octets follow: 0 none, 2 one
    // octet kept in validity[0], 1 or 3 seven octets.
    p.validityFormat = (p.firstOctet >> 3) & 0x03;
    if (p.validityFormat == 2) {
        p.validity[0] = r.byte();
    } else if (p.validityFormat != 0) {
        p.validity = seven(r);
    }
    if (!p.address || r.isShort()) {
        p.problem = "PDU обрывается до данных сообщения";
        return;
    }
    readUserData(r, p);
}

void readStatusReport(PduReader& r, SmsPdu& p) {
    p.messageReference = r.byte();
    p.address = readTpAddress(r);
    p.serviceCentreTime = seven(r);
    p.dischargeTime = seven(r);
    p.status = r.byte();
    if (!p.address || r.isShort()) {
        p.problem = "PDU обрывается до состояния доставки";
        // The status octet may have been read past the end, so it is dropped rather than shown.
        p.status.reset();
        return;
    }
    // A report may end right after the status; that is complete and not a problem.
    if (r.remaining() == 0)
        return;
    // The optional parameters follow their indicator.
    const std::uint8_t indicator = r.byte();
    if (indicator & PidPresent)
        p.protocolId = r.byte();
    if (indicator & DcsPresent) {
        p.dcs = r.byte();
        p.coding = smsDataCoding(p.dcs);
    }
    // Checked after the PID and DCS reads, so running off the end in either is caught; user data
    // is read only when the indicator announces it.
    if (r.isShort()) {
        p.problem = "PDU обрывается в необязательных полях";
        return;
    }
    if (indicator & UdlPresent)
        readUserData(r, p);
}

} // namespace

bool moreMessages(const SmsPdu& p) {
    // TP-MMS is inverted: the bit clear means more messages wait. Only DELIVER and STATUS-REPORT
    // carry it.
    return (p.type == SmsType::Deliver || p.type == SmsType::StatusReport) && !(p.firstOctet & MoreMessagesBit);
}

bool statusReportFlag(const SmsPdu& p) {
    return (p.firstOctet & StatusReportBit) != 0;
}

bool replyPath(const SmsPdu& p) {
    return (p.type == SmsType::Deliver || p.type == SmsType::Submit) && (p.firstOctet & ReplyPathBit);
}

bool rejectDuplicates(const SmsPdu& p) {
    // Only SUBMIT has TP-RD, so the shared 0x04 bit is ignored for every other type.
    return p.type == SmsType::Submit && (p.firstOctet & RejectDuplicatesBit);
}

SmsPdu parseSmsPdu(std::span<const std::uint8_t> octets, SmsDirection direction,
                   std::optional<std::size_t> tpduLength) {
    SmsPdu p;
    std::string lengthProblem;
    // A hex string exactly the given length has no service centre field. Otherwise it must be one
    // length octet, then that many octets, then the TPDU. With length 20, 28 octets starting 07
    // give 20 + 1 + 7 = 28 and fit. Anything else records lengthProblem but is still parsed as if
    // the field were present.
    if (tpduLength && octets.size() == *tpduLength) {
        p.scFieldPresent = false;
    } else if (tpduLength && (octets.empty() || octets.size() != *tpduLength + 1 + octets[0])) {
        lengthProblem = "длина PDU (" + std::to_string(octets.size()) + " октетов) не сходится с указанной длиной " +
                        std::to_string(*tpduLength);
    }
    PduReader r(octets);
    if (p.scFieldPresent) {
        bool ok = true;
        p.serviceCentre = readScAddress(r, ok);
        if (!ok) {
            p.problem = "PDU обрывается в адресе центра SMS";
            return p;
        }
    }
    // Counted after the service centre field, so it compares with the length the command or header
    // gave.
    p.tpduLength = r.remaining();
    p.firstOctet = r.byte();
    // The first octet is read before the check, so an empty TPDU shows as "PDU пуст".
    if (r.isShort()) {
        p.problem = "PDU пуст";
        return p;
    }
    p.type = typeOf(p.firstOctet, direction);
    switch (p.type) {
    case SmsType::Deliver:
        readDeliver(r, p);
        break;
    case SmsType::Submit:
        readSubmit(r, p);
        break;
    case SmsType::StatusReport:
        readStatusReport(r, p);
        break;
    // Report and command types keep only their type and first octet; no further fields are
    // decoded.
    default:
        break;
    }
    // The length mismatch comes first, joined to any problem the readers found.
    if (!lengthProblem.empty())
        p.problem = p.problem.empty() ? lengthProblem : lengthProblem + "; " + p.problem;
    return p;
}

} // namespace analyser::decode
