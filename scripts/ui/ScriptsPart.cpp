#include "scripts/ui/ScriptsPart.h"

#include "scripts/QuickCommands.h"
#include "scripts/ui/CommandListGroup.h"
#include "scripts/ui/OKVComList.h"
#include "scripts/ui/OKVComScript.h"
#include "scripts/ui/OKVCreateATcommandScriptForm.h"
#include "scripts/ui/QwickCommnds.h"
#include "scripts/ui/ScriptsGroup.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelWindows.h"

#include <QPushButton>
#include <QTimer>

namespace scripts_ui {

ScriptsPart::ScriptsPart(terminal::TForm1& form)
    : form_(form), console_(form), runner_(console_, form.replyReceived(), form.startDirectory().path().toStdString()),
      commandList_(std::make_unique<CommandListGroup>(form, console_, chooseFile)),
      scriptsGroup_(std::make_unique<ScriptsGroup>(form, console_, runner_, chooseFile)) {
    hookMainWindow();
}

ScriptsPart::~ScriptsPart() = default;

void ScriptsPart::loadStartupCommandList() {
    commandList_->LoadStartupCommandList();
}

void ScriptsPart::hookMainWindow() {
    terminal::Session& session = form_.session();
    subscriptions_.push_back(
        session.subscribe(terminal::ReceiveMode::ScriptLog,
                          [this](const std::uint8_t* bytes, std::size_t count) { runner_.logReceived(bytes, count); }));
    // The quick command panel belongs to the terminal tab.
    for (auto mode :
         {terminal::ReceiveMode::FileTransfer, terminal::ReceiveMode::Programming, terminal::ReceiveMode::Test})
        subscriptions_.push_back(session.subscribe(mode, {}, [this] { hideQuickPanel(); }));
    // Steps must be at least the interval apart: a coarse timer may fire up to 5 % early.
    form_.Timer2->setTimerType(Qt::PreciseTimer);
    // The connections go with the group when the part is destroyed.
    QObject::connect(form_.Timer2, &QTimer::timeout, scriptsGroup_.get(), [this] { Timer2Timer(); });
    QPushButton* buttons[] = {form_.SpeedButton_Start, form_.SpeedButton_Reset, form_.SpeedButton_Stop};
    for (std::size_t row = 0; row < scripts::ModemAppCommands.size(); ++row)
        QObject::connect(buttons[row], &QPushButton::clicked, scriptsGroup_.get(), [this, row] { modemAppClick(row); });
}

void ScriptsPart::Timer2Timer() {
    // Counted from this tick, so a tick that came late does not bring the next one closer.
    if (form_.Timer2->isActive())
        form_.Timer2->start();
    runner_.RunScriptStep();
}

void ScriptsPart::modemAppClick(std::size_t row) {
    scripts::sendModemAppCommand(console_, form_.ctsOn(), scripts::ModemAppCommands.at(row));
}

void ScriptsPart::hideQuickPanel() {
    if (form8_ && form8_->isVisible())
        form8_->hide();
}

std::unique_ptr<QWidget> ScriptsPart::createForm2() {
    auto window = std::make_unique<TForm2>(form_, chooseFile);
    form2_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm3() {
    auto window = std::make_unique<TForm3>(form_, chooseFile);
    form3_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm7() {
    auto window = std::make_unique<TForm7>(form_, chooseFile);
    form7_ = window.get();
    return window;
}

std::unique_ptr<QWidget> ScriptsPart::createForm8() {
    auto window = std::make_unique<TForm8>(console_, form_.font());
    form8_ = window.get();
    return window;
}

void ScriptsPart::attach(terminal::VantelWindows&) {
    commandList_->attach(form2_, form8_);
    scriptsGroup_->attach(form3_, form7_);
}

} // namespace scripts_ui
