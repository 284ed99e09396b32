// The modem's messages: the text or PDU typed after AT+CMGS and its sending, and messages
// arriving from the network (stored with +CMTI, or shown at once with +CMT, as +CNMI asks).
#include "Modem.h"

#include "MessageText.h"
#include "SmsPdu.h"
#include "TextCodec.h"

#include <ctime>

namespace modemsim {

namespace {

// What reading the text after AT+CMGS yields: either an error to report, or the destination, the
// readable text for the console report, and the user data and protocol identifier that go into the
// SMS-DELIVER. In text mode pid stays 0.
struct Composed {
    std::optional<ModemError> error;
    std::string destination;
    std::u32string text;
    UserData data;
    std::uint8_t pid = 0;
};

// The typed bytes are decoded with the +CSCS character set, then split with concatenation
// reference 0. Anything that does not decode, or that needs more than one part, is refused, so
// text mode sends single-part messages only.
Composed fromText(const std::string& destination, const std::string& typed, const std::string& charset) {
    Composed c;
    auto text = textFromTerminal(typed, charset);
    auto parts = text ? userDataFor(*text, 0) : std::vector<UserData>{};
    if (parts.size() != 1) { // unreadable, or longer than one message
        c.error = cms::InvalidTextParameter;
        return c;
    }
    c.destination = destination;
    c.text = *text;
    c.data = parts.front();
    return c;
}

// The hex digits typed in PDU mode: service centre field and SMS-SUBMIT; `length` counts
// the SUBMIT's octets, as AT+CMGS=<length> gave it.
Composed fromPdu(const std::string& typed, int length) {
    Composed c;
    std::string digits;
    // Line endings are dropped so that a PDU typed over several lines still forms one hex string.
    for (char ch : typed)
        if (ch != '\n' && ch != '\r')
            digits += ch;
    auto octets = fromHex(digits);
    auto smsc = octets ? smscFieldLength(*octets) : std::nullopt;
    // Example: with AT+CMGS=20 and a one-octet service centre field "00", exactly 21 octets (42
    // hex digits) must arrive; any other count is refused.
    if (!smsc || octets->size() != *smsc + static_cast<std::size_t>(length)) {
        c.error = cms::InvalidPduParameter;
        return c;
    }
    auto submit = decodeSubmit(Octets(octets->begin() + static_cast<std::ptrdiff_t>(*smsc), octets->end()));
    if (!submit) {
        c.error = cms::InvalidPduParameter;
        return c;
    }
    c.destination = submit->destination.text;
    // The text is only used for the console report, so unreadable user data gives an empty text
    // but is still sent.
    c.text = textOf(submit->data).value_or(U"");
    c.data = submit->data;
    c.pid = submit->pid;
    return c;
}

} // namespace

// The closing echo of a send or a cancel is written even with E off; ordinary typed characters are
// echoed only when E is on. Either ending returns to command mode before the result.
void Modem::smsByte(char c, sim::TimePoint now) {
    std::string echo;
    auto step = sms_.feed(c, echo);
    if (profile_.echo || step != SmsComposer::Step::Typing)
        host_.toTerminal(echo);
    if (step == SmsComposer::Step::Typing)
        return;
    enterCommandMode();
    if (step == SmsComposer::Step::Send)
        sendComposed(now);
    else
        result(ResultCode::Ok);
}

// The +CMGF mode picks the parser. Registration is checked only once the input has parsed, so a
// malformed message reports its own error first. The message goes out at once as a DELIVER from
// our own number; the modem then stays Busy for the scaled messageSend time with "+CMGS: <ref>" in
// busy_.info.
void Modem::sendComposed(sim::TimePoint now) {
    Composed c = smsTextMode_ ? fromText(sms_.destination(), sms_.text(), profile_.charset)
                              : fromPdu(sms_.text(), smsPduLength_);
    if (!c.error && !network_.registered())
        c.error = cms::NoNetworkService;
    if (c.error) {
        result(ResultCode::Error, c.error);
        return;
    }
    Deliver deliver;
    deliver.originator = addressFor(ownNumber_);
    deliver.pid = c.pid;
    deliver.serviceCentreTime = localTimeStamp(std::time(nullptr));
    deliver.data = c.data;
    host_.report("message to " + c.destination + ": " + toUtf8(c.text));
    host_.sendMessage(c.destination, encodeDeliver(deliver));
    // The reference wraps within one octet: 255 becomes 0.
    messageReference_ = (messageReference_ + 1) % 256;
    // The network takes a moment to accept it.
    state_ = State::Busy;
    stateDeadline_ = now + config_.timings.scaled(config_.timings.messageSend);
    busy_ = {};
    busy_.info.push_back("+CMGS: " + std::to_string(messageReference_));
}

bool Modem::messageArrived(const Octets& tpdu) {
    if (state_ == State::Off)
        return false;
    // The +CSCA service centre field is put before the TPDU, so both stored and shown messages
    // carry it.
    Octets pdu = smscField(profile_.serviceCentre);
    pdu.insert(pdu.end(), tpdu.begin(), tpdu.end());
    // The <mt> of +CNMI: 2 shows the message with +CMT and does not store it; 1 and 3 store it and
    // announce it with +CMTI; 0 stores it silently.
    const int mt = profile_.newMessages[1];
    if (mt == 2) {
        unsolicited("+CMT: " + messageBody(pdu, profile_.smsTextMode == 1, profile_.charset));
        return true;
    }
    const auto memory = messages_.selected[2];
    auto index = messages_.store(memory, {MessageStatus::ReceivedUnread, pdu});
    // A full memory loses the message; false goes back to the caller and the loss is reported on
    // the console.
    if (!index) {
        host_.report("a message was lost: memory " + std::string(MessageStore::name(memory)) + " is full");
        return false;
    }
    if (mt == 1 || mt == 3)
        unsolicited("+CMTI: \"" + std::string(MessageStore::name(memory)) + "\"," + std::to_string(*index));
    return true;
}

// Each injected text gets a new concatenation reference, so its parts belong together; the uint8_t
// cast makes the reference go from 255 to 0. Each part is delivered on its own, and a part lost to
// a full memory is only reported.
void Modem::injectMessage(const std::string& from, const std::string& text, sim::TimePoint) {
    concatReference_ = static_cast<std::uint8_t>(concatReference_ + 1);
    for (auto& part : userDataFor(fromUtf8(text), concatReference_)) {
        Deliver deliver;
        deliver.originator = addressFor(from);
        deliver.serviceCentreTime = localTimeStamp(std::time(nullptr));
        deliver.data = std::move(part);
        messageArrived(encodeDeliver(deliver));
    }
}

} // namespace modemsim
