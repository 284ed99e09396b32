// The modem's calls: dialling, ringing with the caller's number, answering, data mode and
// hanging up.
#include "Modem.h"

#include "ResultFormatter.h"
#include "SmsPdu.h"

namespace modemsim {

namespace {

// The names a dial string may mean: as typed, without a leading tone/pulse modifier, and a
// number without its '+'.
std::vector<std::string> dialCandidates(std::string number) {
    // Every trailing ';' is stripped first, so "ATD123;" and "ATD123" name the same target.
    while (!number.empty() && number.back() == ';')
        number.pop_back();
    std::vector<std::string> names;
    // An empty or all-';' string gives no names, which dial() answers with ERROR.
    if (number.empty())
        return names;
    names.push_back(number);
    if (number.size() > 1 && (number[0] == 'T' || number[0] == 'P')) {
        number.erase(0, 1);
        names.push_back(number);
    }
    // Checked on the string after the T/P strip, so "T+4912" yields "T+4912", "+4912" and "4912".
    if (number.size() > 1 && number[0] == '+')
        names.push_back(number.substr(1));
    return names;
}

} // namespace

void Modem::dial(const std::string& number, sim::TimePoint now) {
    auto names = dialCandidates(number);
    // A dial while a call is up or ringing gets ERROR before registration is checked.
    if (callUp_ || ringing_ || names.empty()) {
        result(ResultCode::Error);
    } else if (!network_.registered()) {
        result(ResultCode::NoCarrier);
    } else if (host_.dial(names)) {
        state_ = State::Dialing;
        // The dial waits answerWaitSeconds: tick() writes NO ANSWER when that time passes, and
        // callAnswered() or callRefused() end the wait sooner.
        stateDeadline_ = now + std::chrono::seconds(profile_.answerWaitSeconds);
    } else {
        result(ResultCode::NoCarrier);
    }
}

void Modem::answerCall(sim::TimePoint now) {
    ringing_ = false;
    callUp_ = true;
    host_.answer();
    result(ResultCode::Connect);
    goOnline(now);
}

void Modem::goOnline(sim::TimePoint now) {
    state_ = State::Online;
    escape_.reset(now);
}

void Modem::ring(sim::TimePoint now) {
    if (profile_.ringFormat == 1)
        info("+CRING: ASYNC");
    else
        result(ResultCode::Ring);
    if (profile_.callerId == 1) {
        Address number = addressFor(caller_);
        // +CLIP carries the address text with its type of address, with the alphanumeric type
        // replaced by Unknown.
        int type = number.type == toa::Alphanumeric ? toa::Unknown : number.type; // a name shown as it is
        info("+CLIP: \"" + number.text + "\"," + std::to_string(type));
    }
    ++ringCount_;
    nextRing_ = now + config_.timings.ringInterval;
    // Auto-answer counts this ring: with autoAnswerRings 2, the second ring answers.
    if (profile_.autoAnswerRings > 0 && ringCount_ >= profile_.autoAnswerRings)
        answerCall(now);
}

void Modem::dropCall() {
    if (callUp_ || ringing_)
        host_.hangUp();
    // Both flags clear whether or not there was a call, so a second call here does nothing more.
    callUp_ = ringing_ = false;
}

void Modem::callAnswered(sim::TimePoint now) {
    if (state_ != State::Dialing)
        return;
    callUp_ = true;
    result(ResultCode::Connect);
    goOnline(now);
}

bool Modem::incomingCall(sim::TimePoint now, const std::string& caller) {
    // An incoming call is refused unless the modem is idle in command mode, registered and without
    // a call.
    if (state_ != State::Command || callUp_ || ringing_ || !network_.registered())
        return false;
    ringing_ = true;
    ringCount_ = 0;
    caller_ = caller;
    ring(now);
    return true;
}

void Modem::callerGaveUp() {
    // Only the flag is cleared, and no result code is written.
    ringing_ = false;
}

void Modem::callRefused() {
    if (state_ != State::Dialing)
        return;
    enterCommandMode();
    result(ResultCode::Busy);
}

void Modem::peerInput(std::string_view bytes) {
    if (state_ == State::Online)
        host_.toTerminal(bytes);
}

void Modem::peerClosed() {
    // A close without a call up is ignored; otherwise NO CARRIER is written even outside data
    // mode, for example after an escape to command mode.
    if (!callUp_)
        return;
    callUp_ = false;
    if (state_ == State::Online)
        enterCommandMode();
    result(ResultCode::NoCarrier);
}

} // namespace modemsim
