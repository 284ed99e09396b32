// The command-list and script part of Vantel: the groups "СПИСОК КОМАНД:" and "СКРИПТЫ:" on the
// main window's first tab, the Start/Reset/Stop buttons, and the windows TForm2, TForm3, TForm7
// and TForm8.
#pragma once

#include <QWidget>
#include <memory>

namespace terminal {
class TForm1;
struct VantelWindows;
} // namespace terminal

namespace scripts_ui {

class ScriptsPart {
public:
    // Builds the controls on the main window and hooks the main window's routines; runs
    // before the main window's start-up.
    explicit ScriptsPart(terminal::TForm1& form);
    ~ScriptsPart();

    std::unique_ptr<QWidget> createForm2();
    std::unique_ptr<QWidget> createForm3();
    std::unique_ptr<QWidget> createForm7();
    std::unique_ptr<QWidget> createForm8();
    // Called once every window exists.
    void attach(terminal::VantelWindows& windows);

private:
    terminal::TForm1& form_;
};

} // namespace scripts_ui
