// Reads a session with a modem as an engineer does: each command line with the answer and final
// result that belong to it, and the unsolicited codes apart. Fed with the bytes the program sent
// and the bytes it received, in the order they went and came, each with a time in milliseconds
// from a monotonic clock of the caller's. Bytes stay Windows-1251; no Qt.
//
//   ExchangeAnalyser a;
//   a.sent(bytes, n, clockMs);        // everything written to the port
//   a.received(bytes, n, clockMs);    // everything read from it
//   for (const Row& r : a.takeChanges()) ...   // new and updated rows, for a table
//   a.takeChanges([](const Row& r) { ... });   // the same, looked at in place
//
// The rules, with the choices where a line could be read two ways, are in analyser/README.md.
//
// Commands: a line sent, ended by CR, after the modem's backspace editing, from its AT on (the
// modem skips what comes before AT; a line without AT is no command); "A/" is a command of its
// own the moment its '/' is sent. A command runs from its CR to its final result
// (ResultCodes.h); one that gets none is closed as Unanswered when the next command line is sent
// (Cancelled when its SMS text ended with Esc). It never ends twice, and only one runs at a time.
//
// Echo: received text equal to what was typed is the modem's echo and is dropped, also when it
// comes in pieces (an unsolicited code between typed characters). Echo on and off both work
// without being told.
//
// SMS text: after AT+CMGS/+CMGW/+CMGC the bytes sent up to Ctrl-Z or Esc are the row's body
// (also when sent before the "> " prompt came); the modem's echo of it is dropped, and the row
// ends at the final result that follows (+CMGS: <mr> stays an answer line).
//
// Unsolicited codes (UnsolicitedCodes.h): recorded as rows of their own, also between the lines of
// an answer; +CMT, +CBM and a PDU-mode +CDS take the next line as their body.
//
// Data calls: CONNECT to a data call (D without ';', A, O, +CGDATA) leaves command mode: the
// bytes that follow are data and are not read as lines, until NO CARRIER, or OK after "+++"
// was sent (recorded as an exchange "+++").
//
// Times: a time earlier than one given before counts as that one, and one below zero as zero,
// so no time and no duration of a row is ever negative. Memory is bounded by AnalyserLimits.
//
// Threading: not thread-safe. All calls come from one thread, the owner's (the window's feed, on
// the GUI thread); rows handed out are copies the caller owns, rows looked at are valid during
// the look only.
#pragma once

#include "analyser/CommandLine.h"
#include "analyser/LineSplitter.h"
#include "analyser/ResultCodes.h"
#include "analyser/Row.h"
#include "analyser/RowStore.h"
#include "analyser/SmsBody.h"
#include "analyser/TypedLine.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analyser {

struct AnalyserLimits {
    std::size_t rows = 10000;       // rows kept; the oldest go first (the running command stays)
    std::size_t linesPerRow = 2000; // lines kept per row; more are counted in Row::droppedLines
    std::size_t lineBytes = 4096;   // a longer received or sent line is cut at this length
    std::size_t bodyBytes = 16384;  // an SMS text is kept up to this length
};

class ExchangeAnalyser final : private LineSink {
  public:
    explicit ExchangeAnalyser(AnalyserLimits limits = {});

    // Bytes written to the port at `ms`.
    void sent(const std::uint8_t* data, std::size_t size, std::int64_t ms);
    void sent(std::string_view bytes, std::int64_t ms);
    // Bytes read from the port at `ms`.
    void received(const std::uint8_t* data, std::size_t size, std::int64_t ms);
    void received(std::string_view bytes, std::int64_t ms);

    // Copies of the rows added or changed since the last call, in id order, each once with its
    // latest state. A row with an id above every id seen before is new; rows whose id fell below
    // rows().front().id were dropped.
    std::vector<Row> takeChanges() { return store_.takeChanges(); }
    // The same rows handed to `look(const Row&)` in place, for a caller that keeps none of them
    // (the hidden window looking for signal values); they count as taken. `look` must not feed
    // or clear the analyser.
    template <class Look> void takeChanges(Look&& look) { store_.takeChanges(look); }
    // Every row kept, oldest first (ids increasing).
    const std::deque<Row>& rows() const { return store_.rows(); }
    // Rows dropped to keep within the limit, over the whole session.
    std::uint64_t droppedRows() const { return store_.dropped(); }
    // Forgets every row except the running command's (dropped rows are not counted).
    void clearRows() { store_.clear(); }

    const AnalyserLimits& limits() const { return limits_; }
    // Changes the number of rows kept (at least 1); rows beyond it are dropped at once.
    void setRowLimit(std::size_t rows);

    // The modem sends its final results as numbers (ATV0 in force).
    bool numericResults() const { return numeric_; }
    // A data call is connected: received bytes are data.
    bool online() const { return online_; }
    // The running command's row id, or 0.
    std::uint64_t runningId() const { return running_ ? running_->id : 0; }

  private:
    struct Running {
        std::uint64_t id = 0;
        CommandLine line;
        bool echoSeen = false;     // the modem echoes: expect the SMS text back too
        bool nextIsAnswer = false; // after a +CMGR:/+CMGL: header, its text line
        SmsBody body;
    };

    // LineSink
    void lineReceived(std::string_view raw) override;
    bool promptOffered() override;

    void sentByte(char c);
    void sentOnline(char c);
    void commandSent(std::string_view typed);
    void bodyByte(char c);
    void startCommand(std::string text, CommandLine line, std::string repeats);
    void closeUnanswered();
    void finish(const FinalResult& result, std::string_view line);
    bool takeEcho(std::string_view raw, SmsBody::Echo& bodyEcho);
    bool takeResult(std::string_view line);
    void codeOrAnswer(std::string_view line);
    bool receivedEcho(std::string_view raw);
    bool takeBody(std::string_view line);
    void onlineLine(std::string_view line);
    void answerLine(std::string_view line);
    std::uint64_t addUnsolicited(std::string_view name, UnsolicitedKind kind, std::string_view line);
    void addLine(Row& row, std::string_view line);
    void syncBody();
    void goOnline();
    void goOffline();

    AnalyserLimits limits_;
    RowStore store_;
    LineSplitter splitter_;
    TypedLine typed_;
    std::int64_t now_ = 0;
    std::optional<Running> running_;
    std::string lastCommand_; // for A/
    CommandLine lastLine_;
    std::optional<SmsBody> closedBody_; // the text of a command closed unanswered, its echo still due
    std::uint64_t awaitingBody_ = 0;    // an unsolicited row whose body line is next
    bool bodyChanged_ = false;          // the running command's SMS text changed since copied to its row
    bool numeric_ = false;
    bool online_ = false;
    int plusRun_ = 0;            // '+' sent in a row while online
    std::int64_t escapeMs_ = -1; // "+++" was sent then, nothing after it
};

} // namespace analyser
