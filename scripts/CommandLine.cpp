#include "scripts/CommandLine.h"

#include "scripts/Texts.h"

namespace scripts {
namespace {

bool writeOrReport(Console& console, const std::string& bytes) {
    const bool ok = console.writePort(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    // A write refused while a transfer or an upload runs was reported by the console already.
    if (!ok && !console.exchangeHeldElsewhere())
        console.showMessage(information(texts::WritePortFailed));
    return ok;
}

} // namespace

std::string commandBytes(std::string_view text) {
    std::string bytes(text);
    bytes.push_back('\r');
    return bytes;
}

bool sendEchoedCommand(Console& console, std::string_view text, Rgb colour) {
    const std::string bytes = commandBytes(text);
    // The screen shows only commands that may go out: none while a transfer or an upload runs.
    if (!console.exchangeHeldElsewhere())
        console.print(bytes, colour);
    return writeOrReport(console, bytes);
}

bool sendAtCommand(Console& console, std::string_view text) {
    return writeOrReport(console, commandBytes(text));
}

} // namespace scripts
