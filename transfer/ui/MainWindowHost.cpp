/*
 * Adapts the main window into the transfer Host. Every callback captures the form by reference, so
 * the Host must not be called after the form is destroyed. Writes go to the port, prints go to the
 * terminal with the colour converted, and messages go to the window's message display.
 */
#include "transfer/ui/MainWindowHost.h"

#include "terminal/OKVHyperTerminal.h"

namespace transfer_ui {

QColor toQColor(transfer::Rgb colour) {
    return QColor(colour.r, colour.g, colour.b);
}

transfer::Host mainWindowHost(terminal::TForm1& form, std::function<void()> changed) {
    transfer::Host host;
    host.write = [&form](const std::uint8_t* data, std::size_t size) { return form.WritePort(data, size); };
    host.print = [&form](std::string_view bytes, transfer::Rgb colour) {
        // The bytes are reinterpreted as unsigned, not copied.
        form.TerminalPrint(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), toQColor(colour));
    };
    host.message = [&form](const std::string& text) { form.showMessage(QString::fromStdString(text)); };
    host.changed = std::move(changed);
    return host;
}

} // namespace transfer_ui
