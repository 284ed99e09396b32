/*
 * Adapts the main window TForm1 to the ScriptRunnerHost interface that the core library calls.
 * Each override forwards straight to the form's port, terminal screen, message boxes, Timer2,
 * Gauge1, receive mode or active control, and keeps no state beyond the form reference. The core's
 * TextColour values are mapped to Qt colours here. Messages go through showCoreMessage with the
 * main window as their parent.
 */
#include "scripts/ui/MainWindowConsole.h"

#include "scripts/ui/MessageOut.h"
#include "terminal/OKVHyperTerminal.h"

#include <QProgressBar>

namespace scripts_ui {
namespace {

// Black, and any value outside the listed cases, falls through to black; green is the darker
// (0,128,0), not full green.
QColor colourOf(scripts::TextColour colour) {
    switch (colour) {
    case scripts::TextColour::Red:
        return QColor(255, 0, 0);
    case scripts::TextColour::Green:
        return QColor(0, 128, 0);
    case scripts::TextColour::Blue:
        return QColor(0, 0, 255);
    case scripts::TextColour::Black:
        break;
    }
    return QColor(0, 0, 0);
}

} // namespace

bool MainWindowConsole::writePort(const std::uint8_t* data, std::size_t count) {
    return form_.WritePort(data, count);
}

void MainWindowConsole::terminalPrint(std::string_view bytes, scripts::TextColour colour) {
    // The bytes pass on as they stand, with no text decoding; the size travels with them, so the
    // data need not end in a null.
    form_.TerminalPrint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), colourOf(colour));
}

void MainWindowConsole::terminalNewLine() {
    form_.TerminalNewLine();
}

void MainWindowConsole::showMessage(const scripts::Message& message) {
    showCoreMessage(form_, &form_, message);
}

void MainWindowConsole::setStepTimer(bool enabled) {
    if (enabled)
        form_.Timer2->start();
    else
        form_.Timer2->stop();
}

// Setting the value to 0 before showing keeps a bar left over from an earlier run from appearing
// part filled; a maximum of 0 gives Qt's busy indicator.
void MainWindowConsole::showProgress(int maximum) {
    form_.Gauge1->setRange(0, maximum);
    form_.Gauge1->setValue(0);
    form_.Gauge1->show();
}

void MainWindowConsole::setProgress(int position) {
    form_.Gauge1->setValue(position);
}

void MainWindowConsole::hideProgress() {
    form_.Gauge1->hide();
}

bool MainWindowConsole::receiveModeIsScriptLog() const {
    return form_.receiveMode() == terminal::ReceiveMode::ScriptLog;
}

void MainWindowConsole::setReceiveModeScriptLog() {
    form_.setReceiveMode(terminal::ReceiveMode::ScriptLog);
}

void MainWindowConsole::setReceiveModeTerminal() {
    form_.setReceiveMode(terminal::ReceiveMode::Terminal);
}

void MainWindowConsole::clearActiveControl() {
    form_.clearActiveControl();
}

} // namespace scripts_ui
