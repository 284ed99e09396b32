// TForm8: the quick command panel, 22 buttons each sending one fixed command, with a
// description beside each. Opened without blocking the main window; a double click on its
// background closes it.
#pragma once

#include "scripts/QuickCommands.h"
#include "terminal/Console.h"

#include <QWidget>

#include <array>

class QLineEdit;
class QPushButton;

namespace scripts_ui {

class TForm8 final : public QWidget {
    Q_OBJECT
  public:
    explicit TForm8(terminal::Console& console, const QFont& font);

    // SendQuickCommand for the panel's row `row` (top to bottom).
    void SendQuickCommand(std::size_t row);
    void showPanel();

    // The buttons and their description fields, top to bottom; each button's objectName is
    // its component name (SpeedButton19, SpeedButton5, ...), each field's "Edit" + the same number.
    std::array<QPushButton*, scripts::QuickCommands.size()> buttons{};
    std::array<QLineEdit*, scripts::QuickCommands.size()> descriptions{};

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void buildRow(std::size_t row);

    terminal::Console& console_;
};

} // namespace scripts_ui
