// The main window as the core library sees it: port, terminal screen, message boxes, Timer2,
// Gauge1, ReceiveMode and the active control. Main thread only.
#pragma once

#include "scripts/ScriptRunnerHost.h"

namespace terminal {
class TForm1;
}

namespace scripts_ui {

class MainWindowConsole final : public scripts::ScriptRunnerHost {
  public:
    explicit MainWindowConsole(terminal::TForm1& form) : form_(form) {}

    bool writePort(const std::uint8_t* data, std::size_t count) override;
    void terminalPrint(std::string_view bytes, scripts::TextColour colour) override;
    void terminalNewLine() override;
    void showMessage(const scripts::Message& message) override;

    void setStepTimer(bool enabled) override;
    void showProgress(int maximum) override;
    void setProgress(int position) override;
    void hideProgress() override;
    bool receiveModeIsScriptLog() const override;
    void setReceiveModeScriptLog() override;
    void setReceiveModeTerminal() override;
    void clearActiveControl() override;

  private:
    terminal::TForm1& form_;
};

} // namespace scripts_ui
