/*
 * Runs an AT script line by line on Timer2 ticks. StartScriptRun opens the protocol, reads the
 * lines and starts the timer. Each RunScriptStep sends and logs the next line once the reply count
 * has moved since the previous one. After the last line's reply, endRun prints the end marker.
 * Both endRun and portLost end through finishRun, which restores the receive mode, closes the
 * protocol and stops the timer.
 */
#include "scripts/ScriptRunner.h"

#include "scripts/ByteFiles.h"
#include "scripts/CommandLine.h"
#include "scripts/PathText.h"
#include "scripts/TextLines.h"
#include "scripts/Texts.h"

#include <climits>

namespace scripts {
namespace {

constexpr std::string_view BeginMarker = "***SCRIPT BEGIN***";
constexpr std::string_view EndMarker = "***SCRIPT END***";

// Clamps a count to the gauge's int range; any size above INT_MAX shows as INT_MAX.
int gaugeValue(std::size_t n) {
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// Sets the flag for its own lifetime so a tick arriving inside a nested loop, such as an open
// message box, is ignored; the destructor clears it on every exit path.
class StepGuard {
  public:
    explicit StepGuard(bool& flag) : flag_(flag) { flag_ = true; }
    ~StepGuard() { flag_ = false; }
    StepGuard(const StepGuard&) = delete;
    StepGuard& operator=(const StepGuard&) = delete;

  private:
    bool& flag_;
};

} // namespace

ScriptRunner::ScriptRunner(Console& console, ScriptRunnerHost& host, const std::atomic<std::uint64_t>& replies,
                           std::filesystem::path startDirectory)
    : console_(console), host_(host), Replies(replies), base_(std::move(startDirectory)) {}

void ScriptRunner::StartScriptRun(const ScriptName& name) {
    ScriptLineIndex = 0;
    awaitingReply_ = false;
    host_.setReceiveModeScriptLog();
    console_.newLine();
    console_.print(BeginMarker, colour::Red);
    console_.newLine();
    // Dropped before anything can fail, so that an abandoned run ends at its next tick.
    ScriptLines.clear();
    // On either failure the timer keeps its previous state. A previous run's timer goes on ticking
    // with ScriptLines empty and awaitingReply_ reset above, so its next tick calls endRun. A
    // missing script still leaves the new protocol open with only its header.
    if (!beginProtocol(name) || !readScript(name))
        return;
    host_.showProgress(gaugeValue(ScriptLines.size()));
    setStepTimer(true);
}

bool ScriptRunner::beginProtocol(const ScriptName& name) {
    std::string reason;
    const std::filesystem::path protocol = base_ / ScriptLogPath;
    if (log_.create(protocol, name.text, reason))
        return true;
    reportError(fileErrorText(FileAction::Write, protocol, reason));
    return false;
}

bool ScriptRunner::readScript(const ScriptName& name) {
    std::string bytes;
    std::string reason;
    const std::filesystem::path script = resolveIn(base_, name.file);
    if (!readFileBytes(script, bytes, reason)) {
        reportError(fileErrorText(FileAction::Read, script, reason));
        return false;
    }
    ScriptLines = readTextLines(bytes);
    return true;
}

void ScriptRunner::runChosenScript(const ScriptName& name) {
    LastScriptName = name;
    StartScriptRun(name);
}

void ScriptRunner::runSelectedScript() {
    if (!LastScriptName) {
        console_.showMessage(information(texts::NoScriptChosenYet));
        return;
    }
    StartScriptRun(*LastScriptName);
}

void ScriptRunner::RunScriptStep() {
    if (!timerEnabled_ || inStep_)
        return;
    StepGuard guard(inStep_);
    // A line is sent only when replyReceived holds. After takeStep stores the current count, the
    // same tick reaches endRun for the last line only if the count has already moved again.
    if (ScriptLineIndex < ScriptLines.size() && replyReceived())
        takeStep();
    // A run stopped while its step's message box was open has ended already.
    if (timerEnabled_ && ScriptLineIndex >= ScriptLines.size() && replyReceived())
        endRun();
}

void ScriptRunner::takeStep() {
    // Copied, not referenced, because a run stopped during SendScriptLine goes through finishRun,
    // which clears ScriptLines.
    const std::string line = ScriptLines[ScriptLineIndex];
    SendScriptLine(line);
    // If the run was stopped while the line was going out, nothing is logged and the index stays
    // put.
    if (!timerEnabled_)
        return;
    log_.appendStep(line);
    ++ScriptLineIndex;
    host_.setProgress(gaugeValue(ScriptLineIndex));
    awaitingReply_ = true;
    // replyReceived stays false until the count differs from this value.
    repliesAtStep_ = Replies.load();
}

void ScriptRunner::endRun() {
    console_.newLine();
    console_.print(EndMarker, colour::Red);
    console_.newLine();
    finishRun();
}

void ScriptRunner::portLost() {
    if (!timerEnabled_)
        return;
    // Every letter of the fixed text is in the code page.
    const std::string reason = pathToCp1251(texts::RunStoppedPortLost).value_or(std::string());
    console_.newLine();
    console_.print("***" + reason + "***", colour::Red);
    console_.newLine();
    log_.appendStop(reason);
    finishRun();
}

// What every end of a run does after its marker.
void ScriptRunner::finishRun() {
    if (host_.receiveModeIsScriptLog())
        host_.setReceiveModeTerminal();
    log_.close();
    setStepTimer(false);
    host_.hideProgress();
    ScriptLines.clear();
    host_.clearActiveControl();
}

void ScriptRunner::SendScriptLine(const std::string& line) {
    if (line.empty())
        return;
    sendEchoedCommand(console_, line, colour::Red);
}

// Bytes that arrive with no protocol open, for example after finishRun closed it, are dropped.
void ScriptRunner::logReceived(const std::uint8_t* data, std::size_t count) {
    if (log_.isOpen())
        log_.appendReceived(data, count);
}

void ScriptRunner::reportError(const std::string& text) {
    console_.showMessage({MessageKind::Error, {}, text});
}

void ScriptRunner::setStepTimer(bool enabled) {
    timerEnabled_ = enabled;
    host_.setStepTimer(enabled);
}

} // namespace scripts
