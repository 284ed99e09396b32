// The script runner: sends the lines of an AT script one per Timer2 tick, each only after the
// modem has sent something since the previous step, and records the run in Logs/ScriptLog.atl.
//
// Threading: every call is made on the main thread. The modem's answers are counted by the
// session (one per hand-over of received bytes); the runner only reads that count and remembers
// where it stood when it sent its last line.
#pragma once

#include "scripts/Console.h"
#include "scripts/ScriptLogFile.h"
#include "scripts/ScriptRunnerHost.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scripts {

// A script as the operator named it.
struct ScriptName {
    std::string text;           // bytes as given (dialog path or slot field); goes into the header
    std::filesystem::path file; // the same name for opening; relative to the start directory
};

class ScriptRunner {
  public:
    // `replies` counts the hand-overs of received bytes; a step waits until it has moved on.
    ScriptRunner(Console& console, ScriptRunnerHost& host, const std::atomic<std::uint64_t>& replies,
                 std::filesystem::path startDirectory);

    // StartScriptRun: begins a run of `name`, abandoning one in progress. On a missing script or
    // an uncreatable protocol the file's name and the system's reason are shown and Timer2 is not
    // started; the begin marker and ScriptLog mode stay, and an abandoned run ends at its next tick.
    void StartScriptRun(const ScriptName& name);
    // "Выполнить скрипт" after its dialog: remembers the script as LastScriptName and runs it.
    void runChosenScript(const ScriptName& name);
    // "Выполнить выбранный скрипт": runs LastScriptName, or asks for a first run when there is none.
    void runSelectedScript();

    // RunScriptStep, the Timer2 tick. Does nothing while Timer2 is off or while an earlier tick
    // is still being handled (for example while its "Oшибка записи в порт" box is open).
    void RunScriptStep();
    // SendScriptLine: an empty line sends nothing; otherwise line + CR, echoed in red.
    void SendScriptLine(const std::string& line);

    // The receive dispatcher in ScriptLog mode: appends the bytes to the open protocol.
    void logReceived(const std::uint8_t* data, std::size_t count);
    // The port's device went away: a run in progress stops, saying so on the screen and in the
    // protocol, and ends as a finished run does; nothing of it goes on when the port opens again.
    void portLost();

    bool running() const { return timerEnabled_; } // Timer2's state
    // ReplyReceived: the modem has sent something since the last line went out (or none went out).
    bool replyReceived() const { return !awaitingReply_ || Replies.load() != repliesAtStep_; }
    bool stepInProgress() const { return inStep_; }
    bool protocolOpen() const { return log_.isOpen(); }
    const std::vector<std::string>& scriptLines() const { return ScriptLines; }
    std::size_t scriptLineIndex() const { return ScriptLineIndex; }
    const std::optional<ScriptName>& lastScriptName() const { return LastScriptName; }

  private:
    bool beginProtocol(const ScriptName& name);
    bool readScript(const ScriptName& name);
    void takeStep();
    void endRun();
    void finishRun();
    void reportError(const std::string& text);
    void setStepTimer(bool enabled);

    Console& console_;
    ScriptRunnerHost& host_;
    const std::atomic<std::uint64_t>& Replies;
    bool awaitingReply_ = false;
    std::uint64_t repliesAtStep_ = 0;
    std::filesystem::path base_;
    ScriptLogFile log_;
    std::vector<std::string> ScriptLines;
    std::size_t ScriptLineIndex = 0;
    std::optional<ScriptName> LastScriptName;
    bool timerEnabled_ = false;
    bool inStep_ = false;
};

} // namespace scripts
