// Translates a typed code ("*", digits, "#") into the device's command text.
#pragma once

#include <string>
#include <string_view>

namespace monitor {

// The command for `typedLine` ("AT@..." or "A/"), or empty when the line is not recognised.
// The fixed table is searched first (each code with or without one leading "*"), then the
// numbered form: stars, a two- or four-digit code and a decimal argument up to "#".
std::string TranslateCommand(std::string_view typedLine);

} // namespace monitor
