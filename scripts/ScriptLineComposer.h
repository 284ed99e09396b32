// "Добавить в скрипт": the script line for the chosen command and the values shown in its boxes.
#pragma once

#include "scripts/CommandFile.h"
#include "scripts/ScriptModes.h"

#include <array>
#include <optional>
#include <string>

namespace scripts {

using ShownValues = std::array<std::string, ValueBoxCount>;

// P = 0: C alone. Otherwise C, "=", and the texts of the first P value boxes (five at most),
// separated by "," (Unquoted) or each in double quotes separated by "," (Quoted). A box left at
// its prompt contributes the prompt's text. Empty when the record's P was never read.
std::optional<std::string> composeScriptLine(const ParsedCommand& record, const ShownValues& shown,
                                             ScriptLineForm form);

} // namespace scripts
