// SMS PDUs as the modem exchanges them in PDU mode: the service centre's address (its length
// octet 00 when absent), then the TPDU: SMS-DELIVER and SMS-STATUS-REPORT towards the modem,
// SMS-SUBMIT from it. The message type indicator means different types in the two directions,
// so the caller says which way the PDU went.
//
// Whether the service centre field is there is told by the TPDU length the modem or the
// program gave with it (+CMGR, +CMT, AT+CMGS=<length>): the hex is either exactly that long or
// one length octet plus the field plus that. Without a length, or when neither fits, the field
// is taken to be there and the mismatch is reported.
#pragma once

#include "analyser/decode/DataCoding.h"
#include "analyser/decode/SmsAddress.h"
#include "analyser/decode/SmsUserData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace analyser::decode {

enum class SmsDirection { ToModem, FromModem };
enum class SmsType { Deliver, Submit, StatusReport, DeliverReport, SubmitReport, Command, Reserved };

struct SmsPdu {
    bool scFieldPresent = true;
    std::optional<SmsAddress> serviceCentre;
    SmsType type = SmsType::Reserved;
    std::uint8_t firstOctet = 0;
    int messageReference = 0;          // SUBMIT, STATUS-REPORT
    std::optional<SmsAddress> address; // originator, destination or recipient
    std::uint8_t protocolId = 0;
    std::uint8_t dcs = 0;
    DataCoding coding;
    std::optional<std::array<std::uint8_t, 7>> serviceCentreTime; // DELIVER, STATUS-REPORT
    std::optional<std::array<std::uint8_t, 7>> dischargeTime;     // STATUS-REPORT
    std::optional<int> status;                                    // STATUS-REPORT
    int validityFormat = 0;                                       // SUBMIT: 0 none, 2 relative, 1 enhanced, 3 absolute
    std::array<std::uint8_t, 7> validity{};
    std::size_t userDataLength = 0;
    UserData userData;
    bool hasUserData = false;
    std::size_t tpduLength = 0; // octets after the service centre field
    std::string problem;        // Russian; empty when the PDU decoded whole
};

// Flags of the first octet.
bool moreMessages(const SmsPdu& p);     // DELIVER, STATUS-REPORT: more are waiting at the centre
bool statusReportFlag(const SmsPdu& p); // SRI (DELIVER), SRR (SUBMIT), SRQ (STATUS-REPORT)
bool replyPath(const SmsPdu& p);
bool rejectDuplicates(const SmsPdu& p);

// `tpduLength` is the length the header or command gave, when there was one.
SmsPdu parseSmsPdu(std::span<const std::uint8_t> octets, SmsDirection direction,
                   std::optional<std::size_t> tpduLength = std::nullopt);

} // namespace analyser::decode
