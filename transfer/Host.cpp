/*
 * Forwards each request to the console when one is set and otherwise does nothing; with no
 * console, a write reports failure, so callers treat it as a failed port write.
 */
#include "transfer/Host.h"

namespace transfer {

bool hostWrite(const Host& host, const std::uint8_t* data, std::size_t size) {
    return host.console ? host.console->writePort(data, size) : false;
}

void hostPrint(const Host& host, std::string_view bytes, Rgb colour) {
    if (host.console)
        host.console->print(bytes, colour);
}

void hostMessage(const Host& host, const std::string& text) {
    if (host.console)
        host.console->showMessage(terminal::information(text));
}

void hostChanged(const Host& host) {
    if (host.changed)
        host.changed();
}

} // namespace transfer
