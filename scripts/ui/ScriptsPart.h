// The command-list and script part of Vantel: the groups "СПИСОК КОМАНД:" and "СКРИПТЫ:" on the
// main window's first tab, the Start/Reset/Stop buttons, the script runner on Timer2, and the
// windows TForm2, TForm3, TForm7 and TForm8. A script running when the port's device goes away
// stops (see ScriptRunner::portLost).
#pragma once

#include "scripts/ScriptRunner.h"
#include "scripts/ui/FileDialog.h"
#include "scripts/ui/ScriptRunnerWindow.h"
#include "terminal/PartContext.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace terminal {
struct VantelWindows;
}

namespace scripts_ui {

class CommandListGroup;
class ScriptsGroup;
class TForm2;
class TForm3;
class TForm7;
class TForm8;

class ScriptsPart {
  public:
    // Builds the controls on the first tab, creates Timer2 on the window and subscribes to the
    // session; runs before the main window's start-up.
    ScriptsPart(const terminal::PartContext& context, const terminal::CommandTabPlaces& places);
    ~ScriptsPart();
    ScriptsPart(const ScriptsPart&) = delete;
    ScriptsPart& operator=(const ScriptsPart&) = delete;

    std::unique_ptr<QWidget> createForm2();
    std::unique_ptr<QWidget> createForm3();
    std::unique_ptr<QWidget> createForm7();
    std::unique_ptr<QWidget> createForm8();
    // Called once every window exists.
    void attach(terminal::VantelWindows& windows);
    // LoadStartupCommandList, once the main window has started.
    void loadStartupCommandList();

    // Shows every file dialog of the part; tests put a scripted answer here.
    FileChooser chooseFile = chooseWithFileDialog;

    // Timer2's tick: RunScriptStep.
    void Timer2Timer();
    // "Start", "Reset", "Stop" (rows of scripts::ModemAppCommands).
    void modemAppClick(std::size_t row);

    scripts::ScriptRunner& runner() { return runner_; }
    CommandListGroup& commandList() { return *commandList_; }
    ScriptsGroup& scriptsGroup() { return *scriptsGroup_; }

  private:
    void hookMainWindow(const terminal::CommandTabPlaces& places);
    void hideQuickPanel();

    terminal::PartContext context_;
    QPointer<QTimer> Timer2; // a child of the window, gone with this part
    ScriptRunnerWindow runnerWindow_;
    scripts::ScriptRunner runner_;
    std::unique_ptr<CommandListGroup> commandList_;
    std::unique_ptr<ScriptsGroup> scriptsGroup_;
    TForm2* form2_ = nullptr;
    TForm3* form3_ = nullptr;
    TForm7* form7_ = nullptr;
    TForm8* form8_ = nullptr;
    std::vector<terminal::Subscription> subscriptions_;
};

} // namespace scripts_ui
