// A stand-in for the main window: the recording console, and Timer2, Gauge1 and ReceiveMode
// held the way the window does.
#pragma once

#include "scripts/ScriptRunnerHost.h"
#include "tests/support/RecordingConsole.h"

namespace scripts_test {

// Receive modes the window can be in; the runner interface only ever sets ScriptLog or Terminal
// and asks whether the mode is ScriptLog.
enum class Mode { Terminal, ScriptLog, FileTransfer, Programming, Test };

using Printed = test_support::RecordingConsole::Printed;
namespace colour = terminal::colour;

// Keeps every host call in public fields that tests read after the call; the console side and its
// write and print records come from RecordingConsole.
class FakeHost : public test_support::RecordingConsole, public scripts::ScriptRunnerHost {
  public:
    void setStepTimer(bool enabled) override { timer = enabled; }
    void showProgress(int maximum) override {
        gaugeVisible = true;
        gaugeMax = maximum;
    }
    void setProgress(int position) override { gaugePosition = position; }
    void hideProgress() override { gaugeVisible = false; }
    bool receiveModeIsScriptLog() const override { return mode == Mode::ScriptLog; }
    void setReceiveModeScriptLog() override { mode = Mode::ScriptLog; }
    void setReceiveModeTerminal() override { mode = Mode::Terminal; }
    // Counts calls rather than flagging them, so a test can check how often focus was cleared.
    void clearActiveControl() override { ++focusCleared; }

    bool timer = false;
    bool gaugeVisible = false;
    // Both start at -1, so a test can tell they were never set by a call with a non-negative
    // value.
    int gaugeMax = -1;
    int gaugePosition = -1;
    Mode mode = Mode::Terminal;
    int focusCleared = 0;
};

} // namespace scripts_test
