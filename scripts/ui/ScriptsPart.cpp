/*
 * Wires the command-list and script groups of the first tab to the session and the main window.
 * The constructor builds Timer2, the runner's window and the runner, then both groups, and hooks
 * session events and the Start/Reset/Stop buttons. The createForm2, createForm3, createForm7 and
 * createForm8 calls record each window as it is made, and attach hands those windows to the
 * groups, so attach must come after every create call. Timer2's ticks drive
 * ScriptRunner::RunScriptStep one step at a time.
 */
#include "scripts/ui/ScriptsPart.h"

#include "scripts/QuickCommands.h"
#include "scripts/ui/CommandListGroup.h"
#include "scripts/ui/OKVComList.h"
#include "scripts/ui/OKVComScript.h"
#include "scripts/ui/OKVCreateATcommandScriptForm.h"
#include "scripts/ui/QwickCommnds.h"
#include "scripts/ui/ScriptsGroup.h"
#include "terminal/VantelWindows.h"

#include <QPushButton>
#include <QTimer>

namespace scripts_ui {

namespace {

// Parented to the window, so the window's destruction deletes it; the part holds it through a
// QPointer, which turns null then.
QTimer* makeStepTimer(QWidget& window) {
    auto* timer = new QTimer(&window);
    timer->setObjectName(QStringLiteral("Timer2"));
    timer->setInterval(500);
    // Steps must be at least the interval apart: a coarse timer may fire up to 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

} // namespace

// The initializers run in the members' declared order, and this code relies on it: runnerWindow_
// takes *Timer2 and runner_ takes runnerWindow_, so moving a member above the one it uses would
// hand it an unbuilt object.
ScriptsPart::ScriptsPart(const terminal::PartContext& context, const terminal::CommandTabPlaces& places)
    : context_(context), Timer2(makeStepTimer(context.window)), runnerWindow_(context, *Timer2, *places.gauge),
      runner_(context.console, runnerWindow_, context.session.replies(), context.startDirectory.path().toStdString()),
      commandList_(std::make_unique<CommandListGroup>(context, chooseFile, places.tab)),
      scriptsGroup_(std::make_unique<ScriptsGroup>(context, runner_, places.tab, chooseFile)) {
    hookMainWindow(places);
}

// Timer2 reads null if the window has already deleted it, and deleting null does nothing.
ScriptsPart::~ScriptsPart() {
    delete Timer2;
}

void ScriptsPart::loadStartupCommandList() {
    commandList_->LoadStartupCommandList();
}

void ScriptsPart::hookMainWindow(const terminal::CommandTabPlaces& places) {
    terminal::Session& session = context_.session;
    subscriptions_.push_back(
        session.subscribe(terminal::ReceiveMode::ScriptLog,
                          [this](const std::uint8_t* bytes, std::size_t count) { runner_.logReceived(bytes, count); }));
    subscriptions_.push_back(session.whenPortLost([this] { runner_.portLost(); }));
    // The quick command panel belongs to the terminal tab.
    for (auto mode :
         {terminal::ReceiveMode::FileTransfer, terminal::ReceiveMode::Programming, terminal::ReceiveMode::Test})
        subscriptions_.push_back(session.subscribe(mode, {}, [this] { hideQuickPanel(); }));
    // The connections go with the group when the part is destroyed.
    QObject::connect(Timer2, &QTimer::timeout, scriptsGroup_.get(), [this] { Timer2Timer(); });
    // Indexed by row of scripts::ModemAppCommands: row 0 is Start, 1 Reset, 2 Stop.
    QPushButton* buttons[] = {places.start, places.reset, places.stop};
    for (std::size_t row = 0; row < scripts::ModemAppCommands.size(); ++row)
        QObject::connect(buttons[row], &QPushButton::clicked, scriptsGroup_.get(), [this, row] { modemAppClick(row); });
}

void ScriptsPart::Timer2Timer() {
    // Counted from this tick, so a tick that came late does not bring the next one closer.
    if (Timer2->isActive())
        Timer2->start();
    runner_.RunScriptStep();
}

void ScriptsPart::modemAppClick(std::size_t row) {
    // at() throws for a row outside the table instead of reading past it.
    scripts::sendModemAppCommand(context_.console, context_.session.ctsOn(), scripts::ModemAppCommands.at(row));
}

void ScriptsPart::hideQuickPanel() {
    // form8_ stays null until createForm8 runs, so a receive-mode change before then does nothing.
    if (form8_ && form8_->isVisible())
        form8_->hide();
}

std::unique_ptr<QWidget> ScriptsPart::createForm2() {
    auto window = std::make_unique<TForm2>(context_, chooseFile);
    // The caller owns the window; the part keeps only a plain pointer for attach, so the window
    // must outlive that use.
    form2_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm3() {
    auto window = std::make_unique<TForm3>(context_, chooseFile);
    form3_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm7() {
    auto window = std::make_unique<TForm7>(context_, chooseFile);
    form7_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm8() {
    auto window = std::make_unique<TForm8>(context_.console, context_.window.font());
    form8_ = window.get();
    return window;
}

void ScriptsPart::attach(terminal::VantelWindows&) {
    commandList_->attach(form2_, form8_);
    scriptsGroup_->attach(form3_, form7_);
}

} // namespace scripts_ui
