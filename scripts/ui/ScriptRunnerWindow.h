// The main window as the script runner sees it besides the console: the step timer Timer2,
// the progress bar Gauge1, the session's receive mode and the keyboard focus. Main thread only.
#pragma once

#include "scripts/ScriptRunnerHost.h"
#include "terminal/PartContext.h"

class QTimer;

namespace scripts_ui {

class ScriptRunnerWindow final : public scripts::ScriptRunnerHost {
  public:
    ScriptRunnerWindow(const terminal::PartContext& context, QTimer& stepTimer, QProgressBar& gauge)
        : context_(context), stepTimer_(stepTimer), gauge_(gauge) {}

    void setStepTimer(bool enabled) override;
    void showProgress(int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    bool receiveModeIsScriptLog() const override;
    void setReceiveModeScriptLog() override;
    void setReceiveModeTerminal() override;
    void clearActiveControl() override;

  private:
    terminal::PartContext context_;
    QTimer& stepTimer_;
    QProgressBar& gauge_;
};

} // namespace scripts_ui
