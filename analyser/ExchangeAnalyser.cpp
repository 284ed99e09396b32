/*
 * Reads a modem session from bytes sent and received. Sent bytes go one at a time through sentByte
 * along one of three paths: escape counting while online, SMS text collection, or the TypedLine
 * editor, whose finished lines start commands. Received bytes go through the LineSplitter, which
 * calls back lineReceived and promptOffered. lineReceived tries each line in turn as online data,
 * an awaited body, echo, a final result, and last as an unsolicited code or an answer line. The
 * running command's row is pinned from startCommand until closeUnanswered or finish, and now_
 * never moves backwards.
 */
#include "analyser/ExchangeAnalyser.h"

#include "analyser/UnsolicitedCodes.h"

#include <algorithm>
#include <utility>

namespace analyser {

namespace {

// A zero limit is raised to 1, so that the store, splitter, typed line and SMS body always have
// room; for example, rows = 0 keeps one row.
AnalyserLimits atLeastOne(AnalyserLimits l) {
    l.rows = std::max<std::size_t>(l.rows, 1);
    l.linesPerRow = std::max<std::size_t>(l.linesPerRow, 1);
    l.lineBytes = std::max<std::size_t>(l.lineBytes, 1);
    l.bodyBytes = std::max<std::size_t>(l.bodyBytes, 1);
    return l;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// A CONNECT that begins a data call gives a rate or nothing; makers' "CONNECT OK" and the like
// report a socket, not a call.
bool reportsDataCall(std::string_view rate) {
    // "CONNECT" and "CONNECT 9600" count as a data call, but "CONNECT OK" does not.
    return rate.empty() || (rate.front() >= '0' && rate.front() <= '9');
}

bool hasTextLine(std::string_view line) {
    const std::string_view name = CodeName(line);
    return name == "+CMGR" || name == "+CMGL";
}

} // namespace

ExchangeAnalyser::ExchangeAnalyser(AnalyserLimits limits)
    : limits_(atLeastOne(limits)), store_(limits_.rows), splitter_(limits_.lineBytes), typed_(limits_.lineBytes) {}

void ExchangeAnalyser::sent(const std::uint8_t* data, std::size_t size, std::int64_t ms) {
    sent(asText(data, size), ms);
}

void ExchangeAnalyser::sent(std::string_view bytes, std::int64_t ms) {
    // Times only move forward: a call at 90 ms after one at 100 ms records 100. Because now_
    // starts at 0, a negative time counts as 0.
    now_ = std::max(now_, ms);
    for (char c : bytes)
        sentByte(c);
    // The SMS text is copied to its row once for each call, not for each byte.
    syncBody();
}

void ExchangeAnalyser::received(const std::uint8_t* data, std::size_t size, std::int64_t ms) {
    received(asText(data, size), ms);
}

void ExchangeAnalyser::received(std::string_view bytes, std::int64_t ms) {
    now_ = std::max(now_, ms);
    splitter_.feed(bytes, *this);
}

void ExchangeAnalyser::setRowLimit(std::size_t rows) {
    limits_.rows = std::max<std::size_t>(rows, 1);
    store_.setLimit(limits_.rows);
}

void ExchangeAnalyser::sentByte(char c) {
    if (online_) {
        sentOnline(c);
        return;
    }
    // While an SMS text is being collected, its bytes never reach TypedLine, so they cannot end a
    // command line.
    if (running_ && running_->body.collecting()) {
        bodyByte(c);
        return;
    }
    switch (typed_.feed(c)) {
    case TypedLine::Event::Ended:
        commandSent(typed_.text());
        break;
    case TypedLine::Event::Repeat:
        // The row's command is the "A/" itself; it reuses the last parsed line, and the text it
        // repeats is stored in `repeats`.
        startCommand(typed_.text().substr(typed_.text().size() - 2), lastLine_, lastCommand_);
        break;
    case TypedLine::Event::None:
        break;
    }
}

void ExchangeAnalyser::sentOnline(char c) {
    // "+++" with nothing after it asks the modem back to command mode; it answers OK.
    if (c != '+') {
        plusRun_ = 0;
        escapeMs_ = -1;
        return;
    }
    ++plusRun_;
    // Only the third '+' in a row arms the escape. A fourth '+' disarms it, and any other byte
    // resets the count.
    escapeMs_ = plusRun_ == 3 ? now_ : -1;
}

void ExchangeAnalyser::commandSent(std::string_view typed) {
    // A line with no AT leaves lastCommand_ and lastLine_ as they were, so a later A/ still
    // repeats the last real command.
    const std::size_t at = CommandStart(typed);
    if (at == std::string_view::npos)
        return; // not for the modem's command interpreter; its echo is still recognised
    std::string text(typed.substr(at));
    CommandLine line = ParseCommandLine(text);
    lastCommand_ = text;
    lastLine_ = line;
    startCommand(std::move(text), std::move(line), {});
}

void ExchangeAnalyser::bodyByte(char c) {
    Running& run = *running_;
    switch (run.body.feed(c)) {
    case SmsBody::Step::Taken:
        bodyChanged_ = true;
        break;
    case SmsBody::Step::Ended:
        bodyChanged_ = true;
        // Records when the text ended, separately from when its command ends.
        if (Row* row = store_.find(run.id))
            row->bodyEndMs = now_;
        break;
    case SmsBody::Step::Command: {
        bodyChanged_ = true;
        // The command line met inside the body goes to typed_ so its echo can be matched. It then
        // starts as a new command, which closes the current one.
        std::string command = run.body.takeCommand();
        typed_.addLine(command);
        commandSent(command);
        break;
    }
    }
}

void ExchangeAnalyser::syncBody() {
    // The bodyChanged_ flag avoids copying an unchanged text into the row again.
    if (!running_ || !bodyChanged_)
        return;
    bodyChanged_ = false;
    const SmsBody& body = running_->body;
    if (Row* row = store_.find(running_->id)) {
        row->body = body.text();
        row->bodyEnd = body.end();
        row->bodyTruncated = body.truncated();
        store_.touch(row->id);
    }
}

void ExchangeAnalyser::startCommand(std::string text, CommandLine line, std::string repeats) {
    // Closing first keeps at most one command running.
    closeUnanswered();
    Running run;
    run.id = store_.add([&](Row& row) {
        row.type = RowType::Exchange;
        row.command = std::move(text);
        row.repeats = std::move(repeats);
        row.startMs = now_;
    });
    store_.pin(run.id);
    if (line.verbose)
        numeric_ = !*line.verbose; // the modem answers this very line in the new format
    if (line.prompts)
        run.body = SmsBody(limits_.bodyBytes);
    run.line = std::move(line);
    running_ = std::move(run);
}

void ExchangeAnalyser::closeUnanswered() {
    if (!running_)
        return;
    syncBody();
    const std::uint64_t id = running_->id;
    const bool cancelled = running_->body.end() == BodyEnd::Escape;
    // The text is kept if its echo is still due, so that a late echo can be dropped in takeEcho
    // instead of being read as lines.
    if (running_->line.prompts && running_->echoSeen && running_->body.echoPending())
        closedBody_ = std::move(running_->body);
    if (Row* row = store_.find(id)) {
        row->result = cancelled ? ResultKind::Cancelled : ResultKind::Unanswered;
        row->endMs = now_;
        store_.touch(id);
    }
    running_.reset();
    store_.unpin(id);
}

void ExchangeAnalyser::finish(const FinalResult& result, std::string_view line) {
    syncBody();
    // finish needs a running command; its only caller, takeResult, checks running_ first.
    const std::uint64_t id = running_->id;
    if (Row* row = store_.find(id)) {
        row->result = result.kind;
        row->resultLine = line;
        row->resultArgument = result.argument;
        row->numericResult = result.numeric;
        row->endMs = now_;
        store_.touch(id);
    }
    // The form of the result shows the format in force, whatever the line asked for (a refused
    // ATV0 answers in words). +CME/+CMS ERROR look the same in both.
    if (result.kind != ResultKind::CmeError && result.kind != ResultKind::CmsError)
        numeric_ = result.numeric;
    // This is worked out before running_ is reset, because the parsed line goes with it.
    const bool online = result.kind == ResultKind::Connect && running_->line.goesOnline;
    running_.reset();
    store_.unpin(id);
    typed_.echoOver();
    if (online)
        goOnline();
}

bool ExchangeAnalyser::promptOffered() {
    // Returning false makes the splitter read the '>' as ordinary line text.
    if (online_ || !running_ || !running_->line.prompts)
        return false;
    running_->body.prompted();
    // Only the first prompt's time is kept.
    if (Row* row = store_.find(running_->id); row != nullptr && row->promptMs < 0) {
        row->promptMs = now_;
        store_.touch(row->id);
    }
    return true;
}

void ExchangeAnalyser::lineReceived(std::string_view raw) {
    // The trimmed line is used for classification, but echo matching gets the raw line, since
    // typed spaces are part of the echo.
    const std::string_view line = trimmed(raw);
    if (line.empty())
        return;
    if (online_) {
        onlineLine(line);
        return;
    }
    if (awaitingBody_ != 0 && takeBody(line))
        return;
    SmsBody::Echo bodyEcho = SmsBody::Echo::None;
    if (takeEcho(raw, bodyEcho) || takeResult(line))
        return;
    if (bodyEcho == SmsBody::Echo::Piece)
        return; // a piece of the SMS text's echo, unless it read as a result
    codeOrAnswer(line);
}

bool ExchangeAnalyser::takeEcho(std::string_view raw, SmsBody::Echo& bodyEcho) {
    if (closedBody_) {
        // The echo of an SMS text can come after the next command line was sent.
        if (closedBody_->takeEcho(raw) != SmsBody::Echo::None)
            return true;
        // The first line that is not its echo ends the wait for it.
        closedBody_.reset();
    }
    if (receivedEcho(raw)) {
        if (running_)
            running_->echoSeen = true;
        return true;
    }
    if (running_ && running_->line.prompts && running_->echoSeen && running_->body.echoPending())
        bodyEcho = running_->body.takeEcho(raw);
    return bodyEcho == SmsBody::Echo::Line;
}

bool ExchangeAnalyser::takeResult(std::string_view line) {
    const std::optional<FinalResult> result = ClassifyResult(line, numeric_);
    if (!result)
        return false;
    // A call-progress result ends only a command that expects one. For example, NO CARRIER during
    // AT+CSQ leaves it running and becomes a row of its own.
    if (running_ && (!IsCallProgress(result->kind) || running_->line.callProgress)) {
        finish(*result, line);
        return true;
    }
    // A call reported outside its command. A bare number inside another command's answer is a
    // value, not a code; a result with no command to end is a stray line.
    if (!IsCallProgress(result->kind) || (result->numeric && running_))
        return false;
    addUnsolicited(ResultKindText(result->kind), UnsolicitedKind::Listed, line);
    // Only a worded CONNECT that carries a rate or nothing, with no command running, goes online.
    if (result->kind == ResultKind::Connect && !result->numeric && !running_ && reportsDataCall(result->argument))
        goOnline(); // an answered incoming data call
    return true;
}

void ExchangeAnalyser::codeOrAnswer(std::string_view line) {
    const auto code = ClassifyUnsolicited(line, running_ ? &running_->line : nullptr, numeric_);
    // The text line of a listed message is its own whatever it looks like; only a code that is
    // unsolicited by nature can come before it.
    if (running_ && running_->nextIsAnswer && !(code && code->kind == UnsolicitedKind::Listed)) {
        answerLine(line);
        return;
    }
    if (code) {
        const std::uint64_t id = addUnsolicited(code->name, code->kind, line);
        if (code->hasBody) {
            // The row stays pinned until takeBody or goOnline releases it.
            awaitingBody_ = id;
            store_.pin(id);
        }
        return;
    }
    if (running_)
        answerLine(line);
    else
        addUnsolicited({}, UnsolicitedKind::Stray, line);
}

bool ExchangeAnalyser::receivedEcho(std::string_view raw) {
    if (raw.find('\b') == std::string_view::npos)
        return typed_.takeEcho(raw);
    return typed_.takeEcho(ApplyBackspaces(raw));
}

bool ExchangeAnalyser::takeBody(std::string_view line) {
    const std::uint64_t id = awaitingBody_;
    awaitingBody_ = 0;
    // A result or a code where the body should be: the body was empty or lost.
    const auto code = ClassifyUnsolicited(line, nullptr, numeric_);
    // The line is a body unless it reads as a final result or a listed code. When it is not a
    // body, takeBody returns false and the line is classified as usual.
    const bool body = !ClassifyResult(line, numeric_) && !(code && code->kind == UnsolicitedKind::Listed);
    if (body) {
        if (Row* row = store_.find(id)) {
            addLine(*row, line);
            row->endMs = now_;
            store_.touch(id);
        }
    }
    store_.unpin(id);
    return body;
}

void ExchangeAnalyser::answerLine(std::string_view line) {
    Running& run = *running_;
    // Set only by a +CMGR:/+CMGL: header, and cleared by the next answer line, so exactly one text
    // line is taken whatever it looks like.
    run.nextIsAnswer = hasTextLine(line);
    run.body.echoOver();
    typed_.echoOver();
    if (Row* row = store_.find(run.id)) {
        addLine(*row, line);
        store_.touch(run.id);
    }
}

void ExchangeAnalyser::onlineLine(std::string_view line) {
    // While online, only final results count; all other lines are data and are ignored.
    const std::optional<FinalResult> final = ClassifyResult(line, numeric_);
    if (!final)
        return;
    if (final->kind == ResultKind::NoCarrier) {
        addUnsolicited(ResultKindText(final->kind), UnsolicitedKind::Listed, line);
        goOffline();
    } else if (final->kind == ResultKind::Ok && escapeMs_ >= 0) {
        store_.add([&](Row& row) {
            row.type = RowType::Exchange;
            row.command = "+++";
            row.startMs = escapeMs_;
            row.endMs = now_;
            row.result = ResultKind::Ok;
            row.resultLine = line;
            row.numericResult = final->numeric;
        });
        goOffline();
    }
}

std::uint64_t ExchangeAnalyser::addUnsolicited(std::string_view name, UnsolicitedKind kind, std::string_view line) {
    return store_.add([&](Row& row) {
        row.type = RowType::Unsolicited;
        row.name = name;
        row.unsolicited = kind;
        row.startMs = now_;
        row.endMs = now_;
        addLine(row, line);
    });
}

void ExchangeAnalyser::addLine(Row& row, std::string_view line) {
    if (row.lines.size() < limits_.linesPerRow)
        row.lines.emplace_back(line);
    else
        ++row.droppedLines;
}

void ExchangeAnalyser::goOnline() {
    online_ = true;
    plusRun_ = 0;
    escapeMs_ = -1;
    // A body still awaited is given up, because the next lines are data.
    if (awaitingBody_ != 0) {
        store_.unpin(awaitingBody_);
        awaitingBody_ = 0;
    }
}

void ExchangeAnalyser::goOffline() {
    online_ = false;
    plusRun_ = 0;
    escapeMs_ = -1;
    // Text typed before or during the call is forgotten, so its echo is not expected afterwards.
    typed_.reset();
}

} // namespace analyser
