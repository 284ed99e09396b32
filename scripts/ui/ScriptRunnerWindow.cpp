/*
 * Implements the runner's window-side hooks over objects handed in at construction. The step timer
 * and progress bar are held by reference and must outlive this object. The receive mode lives in
 * the shared session, and clearing the active control gives keyboard focus back to the terminal.
 */
#include "scripts/ui/ScriptRunnerWindow.h"

#include <QProgressBar>
#include <QTimer>

namespace scripts_ui {

void ScriptRunnerWindow::setStepTimer(bool enabled) {
    if (enabled)
        stepTimer_.start();
    else
        stepTimer_.stop();
}

void ScriptRunnerWindow::showProgress(int maximum) {
    gauge_.setRange(0, maximum);
    gauge_.setValue(0);
    gauge_.show();
}

void ScriptRunnerWindow::setProgress(int position) {
    gauge_.setValue(position);
}

void ScriptRunnerWindow::hideProgress() {
    gauge_.hide();
}

bool ScriptRunnerWindow::receiveModeIsScriptLog() const {
    return context_.session.mode() == terminal::ReceiveMode::ScriptLog;
}

void ScriptRunnerWindow::setReceiveModeScriptLog() {
    context_.session.setMode(terminal::ReceiveMode::ScriptLog);
}

void ScriptRunnerWindow::setReceiveModeTerminal() {
    context_.session.setMode(terminal::ReceiveMode::Terminal);
}

void ScriptRunnerWindow::clearActiveControl() {
    terminal::focusTerminal(context_.window);
}

} // namespace scripts_ui
