// What the script runner needs from the main window besides the console: Timer2, Gauge1,
// ReceiveMode and the active control. Main thread only.
#pragma once

namespace scripts {

class ScriptRunnerHost {
  public:
    virtual ~ScriptRunnerHost() = default;
    // Timer2 (500 ms): while enabled, the window calls ScriptRunner::RunScriptStep on each tick.
    virtual void setStepTimer(bool enabled) = 0;
    // Gauge1: shown with minimum 0 and this maximum (the position is left to the bar).
    virtual void showProgress(int maximum) = 0;
    virtual void setProgress(int position) = 0;
    virtual void hideProgress() = 0;
    // ReceiveMode: the runner enters ScriptLog at the start of a run and, at its end, goes back
    // to Terminal only if a tab change has not replaced ScriptLog meanwhile.
    virtual bool receiveModeIsScriptLog() const = 0;
    virtual void setReceiveModeScriptLog() = 0;
    virtual void setReceiveModeTerminal() = 0;
    // Sets the main window's active control to none, so keys go to the terminal.
    virtual void clearActiveControl() = 0;
};

} // namespace scripts
