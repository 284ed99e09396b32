#include "Modem.h"

#include "AtInterpreter.h"
#include "ResultFormatter.h"

namespace modemsim {

namespace {

constexpr char SOH = 0x01;

XmodemReceiver::Timing xmodemTiming(const ModemTimings& t) {
    XmodemReceiver::Timing timing;
    timing.announceInterval = t.nakInterval;
    timing.blockTimeout = t.blockTimeout;
    return timing;
}

// The names a dial string may mean: as typed, and without a leading tone/pulse modifier.
std::vector<std::string> dialCandidates(std::string number) {
    while (!number.empty() && number.back() == ';')
        number.pop_back();
    std::vector<std::string> names;
    if (number.empty())
        return names;
    names.push_back(number);
    if (number.size() > 1 && (number[0] == 'T' || number[0] == 'P'))
        names.push_back(number.substr(1));
    return names;
}

} // namespace

Modem::Modem(ModemHost& host, ModemConfig config)
    : host_(host), config_(std::move(config)), profile_(config_.profile), saved_(config_.profile),
      xmodem_(xmodemTiming(config_.timings)) {}

void Modem::terminalInput(std::string_view bytes, sim::TimePoint now) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        switch (state_) {
        case State::Online:
            host_.toPeer(bytes.substr(i));
            escape_.feed(bytes.substr(i), now, profile_.guardTime);
            return;
        case State::Firmware:
            firmwareBytes(bytes.substr(i), now);
            return;
        case State::Restarting:
            return;
        case State::Dialing:
            if (bytes[i] == '\n') { // the rest of a CR LF line end
                ++i;
                break;
            }
            host_.hangUp();
            enterCommandMode();
            result(ResultCode::NoCarrier);
            ++i;
            break;
        case State::Sms:
            smsByte(bytes[i++]);
            break;
        case State::Command:
            commandByte(bytes[i++], now);
            break;
        }
    }
}

void Modem::commandByte(char c, sim::TimePoint now) {
    if (c == SOH && now < nextImageUntil_) { // the sender's next file follows without a NAK
        startFirmware(now, false);
        firmwareBytes(std::string_view(&c, 1), now);
        return;
    }
    if (profile_.echo)
        host_.toTerminal(std::string_view(&c, 1));
    if (auto line = reader_.feed(c))
        runLine(*line, now);
}

void Modem::runLine(const CommandLine& line, sim::TimePoint now) {
    if (line.tooLong) {
        result(ResultCode::Error);
        return;
    }
    CommandContext context{profile_, saved_, config_.profile, config_.identity, config_.signalQuality};
    CommandOutcome outcome = executeCommandLine(line.body, context);
    for (const auto& text : outcome.info)
        info(text);
    if (outcome.hangUp && outcome.result == ResultCode::Ok)
        dropCall();
    if (outcome.result)
        result(*outcome.result);
    perform(outcome, now);
}

void Modem::perform(const CommandOutcome& outcome, sim::TimePoint now) {
    switch (outcome.action) {
    case Action::None:
        break;
    case Action::Dial:
        dial(outcome.argument, now);
        break;
    case Action::Answer:
        if (ringing_)
            answerCall(now);
        else
            result(ResultCode::NoCarrier);
        break;
    case Action::Online:
        if (callUp_) {
            result(ResultCode::Connect);
            goOnline(now);
        } else {
            result(ResultCode::NoCarrier);
        }
        break;
    case Action::Restart:
        dropCall();
        state_ = State::Restarting;
        stateDeadline_ = now + config_.timings.restartDelay;
        break;
    case Action::Firmware:
        startFirmware(now, true);
        break;
    case Action::SmsPrompt:
        sms_.start(outcome.argument);
        state_ = State::Sms;
        host_.toTerminal("\r\n> ");
        break;
    }
}

void Modem::dial(const std::string& number, sim::TimePoint now) {
    auto names = dialCandidates(number);
    if (callUp_ || ringing_ || names.empty()) {
        result(ResultCode::Error);
    } else if (host_.dial(names)) {
        state_ = State::Dialing;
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
    result(ResultCode::Ring);
    ++ringCount_;
    nextRing_ = now + config_.timings.ringInterval;
    if (profile_.autoAnswerRings > 0 && ringCount_ >= profile_.autoAnswerRings)
        answerCall(now);
}

void Modem::dropCall() {
    if (callUp_ || ringing_)
        host_.hangUp();
    callUp_ = ringing_ = false;
}

void Modem::smsByte(char c) {
    std::string echo;
    auto step = sms_.feed(c, echo);
    if (profile_.echo || step != SmsComposer::Step::Typing)
        host_.toTerminal(echo);
    if (step == SmsComposer::Step::Typing)
        return;
    enterCommandMode();
    if (step == SmsComposer::Step::Send) {
        messageReference_ = (messageReference_ + 1) % 256;
        host_.report("message to " + sms_.destination() + ": " + sms_.text());
        info("+CMGS: " + std::to_string(messageReference_));
    }
    result(ResultCode::Ok);
}

void Modem::startFirmware(sim::TimePoint now, bool announce) {
    std::string reply;
    xmodem_.start(now, reply, announce);
    state_ = State::Firmware;
    host_.toTerminal(reply);
}

void Modem::firmwareBytes(std::string_view bytes, sim::TimePoint now) {
    std::string reply;
    auto status = xmodem_.feed(bytes, now, reply);
    finishFirmware(status, reply, now);
}

void Modem::finishFirmware(XmodemReceiver::Status status, const std::string& reply, sim::TimePoint now) {
    host_.toTerminal(reply);
    if (status == XmodemReceiver::Status::Receiving)
        return;
    enterCommandMode();
    if (status == XmodemReceiver::Status::Finished) {
        nextImageUntil_ = now + config_.timings.nextImageWindow;
        host_.firmwareReceived(xmodem_.image());
        result(ResultCode::Ok);
    } else {
        result(ResultCode::Error);
    }
}

void Modem::finishRestart() {
    profile_ = saved_;
    enterCommandMode();
    for (const auto& line : config_.startupLines)
        info(line);
}

void Modem::callAnswered(sim::TimePoint now) {
    if (state_ != State::Dialing)
        return;
    callUp_ = true;
    result(ResultCode::Connect);
    goOnline(now);
}

bool Modem::incomingCall(sim::TimePoint now) {
    if (state_ != State::Command || callUp_ || ringing_)
        return false;
    ringing_ = true;
    ringCount_ = 0;
    ring(now);
    return true;
}

void Modem::callerGaveUp() {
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
    if (!callUp_)
        return;
    callUp_ = false;
    if (state_ == State::Online)
        enterCommandMode();
    result(ResultCode::NoCarrier);
}

void Modem::tick(sim::TimePoint now) {
    switch (state_) {
    case State::Dialing:
        if (now >= stateDeadline_) {
            host_.hangUp();
            enterCommandMode();
            result(ResultCode::NoAnswer);
        }
        break;
    case State::Online:
        if (escape_.escaped(now, profile_.guardTime)) {
            enterCommandMode();
            result(ResultCode::Ok);
        }
        break;
    case State::Restarting:
        if (now >= stateDeadline_)
            finishRestart();
        break;
    case State::Firmware: {
        std::string reply;
        auto status = xmodem_.tick(now, reply);
        finishFirmware(status, reply, now);
        break;
    }
    case State::Command:
        if (ringing_ && now >= nextRing_)
            ring(now);
        break;
    case State::Sms:
        break;
    }
}

std::optional<sim::TimePoint> Modem::deadline() const {
    switch (state_) {
    case State::Dialing:
    case State::Restarting:
        return stateDeadline_;
    case State::Online:
        return escape_.deadline(profile_.guardTime);
    case State::Firmware:
        return xmodem_.deadline();
    case State::Command:
        return ringing_ ? std::optional(nextRing_) : std::nullopt;
    case State::Sms:
        return std::nullopt;
    }
    return std::nullopt;
}

void Modem::enterCommandMode() {
    state_ = State::Command;
    reader_.reset();
}

void Modem::result(ResultCode code) {
    host_.toTerminal(formatResult(code, profile_));
}

void Modem::info(std::string_view line) {
    host_.toTerminal(formatInfo(line, profile_));
}

} // namespace modemsim
