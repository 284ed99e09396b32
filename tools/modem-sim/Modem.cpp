/*
 * Runs the modem as a state machine. terminalInput routes bytes by state_: to the peer when
 * online, to the XMODEM receiver while loading firmware, nowhere while busy, restarting or off. In
 * command mode, lines go through executeCommandLine into a CommandOutcome, and complete() writes
 * its info lines and result, schedules its later lines and performs its action. A slow command
 * parks its outcome in busy_ and the modem stays Busy until tick() reaches stateDeadline_. tick()
 * also fires scheduled unsolicited lines, handles each state's timeout and flushes held lines, and
 * deadline() tells the event loop when tick() must next run.
 */
#include "Modem.h"

#include "AtInterpreter.h"
#include "FirmwareRevision.h"
#include "ResultFormatter.h"

#include <algorithm>
#include <utility>

namespace modemsim {

namespace {

// XMODEM's start-of-block byte; in command mode within the next-image window it starts another
// file.
constexpr char SOH = 0x01;

XmodemReceiver::Timing xmodemTiming(const ModemTimings& t) {
    XmodemReceiver::Timing timing;
    timing.announceInterval = t.nakInterval;
    timing.blockTimeout = t.blockTimeout;
    return timing;
}

Network::Settings networkSettings(const ModemConfig& c) {
    // The seeds are offset from the configured seed (signal seed, network seed+1, random seed+2),
    // so the generators do not all start from one seed.
    return {c.seed + 1, c.timings.scaled(c.timings.registration), c.timings.cellChange};
}

SignalModel::Settings signalSettings(const ModemConfig& c) {
    return {c.seed, c.fixedCsq, c.timings.signalStep};
}

} // namespace

Modem::Modem(ModemHost& host, ModemConfig config, sim::TimePoint now)
    : host_(host), config_(std::move(config)), identity_(config_.identity), profile_(config_.profile),
      saved_(config_.profile), xmodem_(xmodemTiming(config_.timings)), network_(networkSettings(config_), now),
      signal_(signalSettings(config_), now), random_(config_.seed + 2) {
    // Records the starting registration, so announceRegistration() reports only later changes.
    reported_ = {network_.status(), network_.areaCode(), network_.cellId()};
}

CommandContext Modem::context(sim::TimePoint now) {
    return {profile_,  saved_, config_.profile, identity_,      config_.timings, network_, signal_,
            messages_, ussd_,  random_,         functionality_, ownNumber_,      now};
}

void Modem::terminalInput(std::string_view bytes, sim::TimePoint now) {
    std::size_t i = 0;
    // Bytes are handled one at a time because a byte may change state_, and the next byte must
    // then be routed by the new state.
    while (i < bytes.size()) {
        switch (state_) {
        case State::Online:
            // Online, the rest of the chunk goes to the peer unchanged, while the escape detector
            // watches it against the guard time.
            host_.toPeer(bytes.substr(i));
            escape_.feed(bytes.substr(i), now, profile_.guardTime);
            return;
        case State::Firmware:
            firmwareBytes(bytes.substr(i), now);
            return;
        case State::Restarting:
        case State::Busy: // a modem does not read while it answers
        case State::Off:
            return;
        case State::Dialing:
            if (bytes[i] == '\n') { // the rest of a CR LF line end
                ++i;
                break;
            }
            // Any other byte while dialling aborts the call: the modem hangs up, returns to
            // command mode and writes NO CARRIER.
            host_.hangUp();
            enterCommandMode();
            result(ResultCode::NoCarrier);
            ++i;
            break;
        case State::Sms:
            smsByte(bytes[i++], now);
            break;
        case State::Command:
            commandByte(bytes[i++], now);
            break;
        }
    }
}

void Modem::commandByte(char c, sim::TimePoint now) {
    if (c == SOH && now < nextImageUntil_) { // the sender's next file follows without a NAK
        // The file starts without the announcing NAKs, and the SOH is then fed as the first byte
        // of its block.
        startFirmware(now, false);
        firmwareBytes(std::string_view(&c, 1), now);
        return;
    }
    // The echo comes before the line is parsed, so the terminal sees the final CR before any
    // output of the line.
    if (profile_.echo)
        host_.toTerminal(std::string_view(&c, 1));
    if (auto line = reader_.feed(c))
        runLine(*line, now);
}

void Modem::runLine(const CommandLine& line, sim::TimePoint now) {
    // An over-long line is refused as a whole with ERROR, and none of it runs.
    if (line.tooLong)
        result(ResultCode::Error);
    else
        execute(line.body, now);
}

void Modem::execute(std::string_view body, sim::TimePoint now) {
    CommandContext ctx = context(now);
    CommandOutcome outcome = executeCommandLine(body, ctx);
    // Only a successful slow command goes Busy; with an error, the delay is ignored and everything
    // is written at once.
    if (outcome.delay.count() > 0 && outcome.result == ResultCode::Ok) {
        // Info lines before delayedFrom appear now, and the rest are held in busy_ until the delay
        // ends. With four lines and delayedFrom 1, one line appears now and three appear later.
        auto from = outcome.info.begin() + static_cast<std::ptrdiff_t>(outcome.delayedFrom);
        std::for_each(outcome.info.begin(), from, [this](const std::string& line) { info(line); });
        outcome.info.erase(outcome.info.begin(), from);
        // Later lines are scheduled now and then cleared, so complete() does not schedule them a
        // second time when the held outcome finishes.
        scheduleLater(outcome, now);
        outcome.later.clear();
        state_ = State::Busy;
        stateDeadline_ = now + outcome.delay;
        busy_ = std::move(outcome);
        // Registration is checked after every command line, slow or not.
        announceRegistration();
        return;
    }
    complete(outcome, now);
}

void Modem::complete(CommandOutcome& outcome, sim::TimePoint now) {
    for (const auto& text : outcome.info)
        info(text);
    // The call is dropped only when the command succeeded.
    if (outcome.hangUp && outcome.result == ResultCode::Ok)
        dropCall();
    if (outcome.result)
        result(*outcome.result, outcome.error);
    scheduleLater(outcome, now);
    perform(outcome, now);
    announceRegistration();
}

// The slow command has its answer; the rest of its line runs now.
void Modem::finishBusy(sim::TimePoint now) {
    state_ = State::Command;
    // busy_ is emptied first, because execute() below may store a new slow outcome in it.
    CommandOutcome done = std::exchange(busy_, {});
    std::string rest = done.rest;
    // Leading ';' separators are dropped; when nothing remains, the held outcome finishes
    // normally.
    rest.erase(0, rest.find_first_not_of(';'));
    if (rest.empty()) {
        complete(done, now);
        return;
    }
    // With more commands to run, the held info lines are written but the held result and action
    // are not; the remaining commands give the final result.
    for (const auto& text : done.info)
        info(text);
    execute(rest, now);
}

void Modem::scheduleLater(const CommandOutcome& outcome, sim::TimePoint now) {
    // Each delay is measured from now, the time the outcome is handled.
    for (const auto& [delay, line] : outcome.later)
        scheduled_.emplace_back(now + delay, line);
}

void Modem::perform(const CommandOutcome& outcome, sim::TimePoint now) {
    switch (outcome.action) {
    case Action::None:
        break;
    case Action::Dial:
        dial(outcome.argument, now);
        break;
    case Action::Answer:
        // ATA without a ringing call gives NO CARRIER.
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
        // A soft restart: the call drops and input is ignored until restartDelay passes, after
        // which finishRestart() restores the saved profile and prints the startup lines.
        state_ = State::Restarting;
        stateDeadline_ = now + config_.timings.restartDelay;
        break;
    case Action::Reset:
        beginRestart();
        break;
    case Action::Firmware:
        startFirmware(now, true);
        break;
    case Action::SmsPrompt:
        smsTextMode_ = profile_.smsTextMode == 1;
        // In PDU mode the argument is parsed as the length; in text mode the length stays 0.
        smsPduLength_ = smsTextMode_ ? 0 : std::stoi(outcome.argument);
        sms_.start(outcome.argument);
        state_ = State::Sms;
        host_.toTerminal("\r\n> ");
        break;
    }
}

void Modem::beginRestart() {
    // A full restart: the modem goes Off first, then the host is asked to restart, and powerOn()
    // brings the modem back.
    powerOff();
    host_.restart();
}

void Modem::powerOff() {
    dropCall();
    state_ = State::Off;
    // Held and scheduled lines are dropped, so nothing from before the power cut appears after it.
    waiting_.clear();
    scheduled_.clear();
    uploadRestartAt_.reset();
}

void Modem::powerOn(sim::TimePoint now) {
    // An uploaded image takes effect here: its revision replaces the identity's, and newFirmware_
    // is emptied so the image is applied once.
    if (newFirmware_)
        identity_.revision = revisionOf(*std::exchange(newFirmware_, std::nullopt));
    // The profile returns to saved_, and messages_ keep their contents; only the memory choice is
    // reset.
    profile_ = saved_;
    enterCommandMode();
    busy_ = {};
    functionality_ = 1;
    nextImageUntil_ = {};
    messages_.selected = {MessageStore::Memory::SM, MessageStore::Memory::SM, MessageStore::Memory::SM};
    ussd_.cancel();
    signal_.restart(now);
    network_.attach(now);
    reported_ = {network_.status(), network_.areaCode(), network_.cellId()};
}

void Modem::setRegistration(int status, sim::TimePoint now) {
    network_.setStatus(status, now);
    announceRegistration();
}

// +CREG=1 reports a change of state, +CREG=2 also a change of area or cell.
void Modem::announceRegistration() {
    Reported now{network_.status(), network_.areaCode(), network_.cellId()};
    bool statusChanged = now.status != reported_.status;
    bool placeChanged = now.area != reported_.area || now.cell != reported_.cell;
    reported_ = now;
    int n = profile_.regReport;
    // With +CREG=2, a cell change is reported only while registered, and a status change always;
    // +CREG=1 reports only status changes, and any other value reports nothing.
    if ((n == 1 && statusChanged) || (n == 2 && (statusChanged || (placeChanged && network_.registered()))))
        unsolicited(network_.registrationLine(n, false));
}

void Modem::tick(sim::TimePoint now) {
    network_.tick(now);
    announceRegistration();
    // Lines due at or before now go out in their stored order; erase() returns the next iterator,
    // so no entry is skipped.
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->first <= now) {
            unsolicited(std::move(it->second));
            it = scheduled_.erase(it);
        } else {
            ++it;
        }
    }
    switch (state_) {
    case State::Dialing:
        if (now >= stateDeadline_) {
            host_.hangUp();
            enterCommandMode();
            result(ResultCode::NoAnswer);
        }
        break;
    case State::Online:
        // The escape is confirmed from the tick. The call stays up, and the modem returns to
        // command mode with OK.
        if (escape_.escaped(now, profile_.guardTime)) {
            enterCommandMode();
            result(ResultCode::Ok);
        }
        break;
    case State::Restarting:
        if (now >= stateDeadline_)
            finishRestart();
        break;
    case State::Busy:
        if (now >= stateDeadline_)
            finishBusy(now);
        break;
    case State::Firmware: {
        std::string reply;
        // The receiver's timeouts run from here, and their reply and status go through
        // finishFirmware just as fed bytes do.
        auto status = xmodem_.tick(now, reply);
        finishFirmware(status, reply, now);
        break;
    }
    case State::Command:
        if (ringing_ && now >= nextRing_)
            ring(now);
        break;
    case State::Sms:
    case State::Off:
        break;
    }
    // Checked after the switch, so a state that turned into Command during this tick flushes its
    // held lines at once.
    if (state_ == State::Command) {
        while (!waiting_.empty()) {
            host_.toTerminal(formatInfo(waiting_.front(), profile_));
            waiting_.pop_front();
        }
        // A finished upload restarts the modem by itself once the window for another image has
        // passed, and only from command mode.
        if (uploadRestartAt_ && now >= *uploadRestartAt_)
            beginRestart();
    }
}

std::optional<sim::TimePoint> Modem::deadline() const {
    std::optional<sim::TimePoint> due;
    switch (state_) {
    case State::Dialing:
    case State::Restarting:
    case State::Busy:
        due = stateDeadline_;
        break;
    case State::Online:
        due = escape_.deadline(profile_.guardTime);
        break;
    case State::Firmware:
        due = xmodem_.deadline();
        break;
    case State::Command:
        if (ringing_)
            due = nextRing_;
        if (!waiting_.empty())
            due = sim::TimePoint::min();
        due = sim::earliest(due, uploadRestartAt_);
        break;
    // Sms has no timeout of its own, but scheduled lines and network changes still count.
    case State::Sms:
        break;
    case State::Off:
        // Off, nothing is due, not even scheduled lines or network changes.
        return std::nullopt;
    }
    for (const auto& entry : scheduled_)
        due = sim::earliest(due, entry.first);
    return sim::earliest(due, network_.deadline());
}

void Modem::enterCommandMode() {
    state_ = State::Command;
    // The reader is reset, so half-typed input from before does not join the next line.
    reader_.reset();
}

void Modem::result(ResultCode code, const std::optional<ModemError>& error) {
    host_.toTerminal(formatResult(code, profile_, error));
}

void Modem::info(std::string_view line) {
    host_.toTerminal(formatInfo(line, profile_));
}

void Modem::unsolicited(std::string line) {
    // Busy counts as command mode here, so unsolicited lines go out during a slow command's wait;
    // while Off they are dropped.
    if (state_ == State::Command || state_ == State::Busy)
        host_.toTerminal(formatInfo(line, profile_));
    else if (state_ != State::Off)
        waiting_.push_back(std::move(line));
}

} // namespace modemsim
