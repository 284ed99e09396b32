// The transfer cores' Host on the main window: WritePort, TerminalPrint and the message boxes.
#pragma once

#include "transfer/Host.h"

#include <QColor>

#include <functional>

namespace terminal {
class TForm1;
}

namespace transfer_ui {

QColor toQColor(transfer::Rgb colour);

// `changed` refreshes the controls that show the core's values.
transfer::Host mainWindowHost(terminal::TForm1& form, std::function<void()> changed);

} // namespace transfer_ui
