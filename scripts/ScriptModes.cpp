/*
 * Looks up builder modes in the fixed ScriptModes table by exact name; only the table's first
 * entry gives unquoted lines.
 */
#include "scripts/ScriptModes.h"

namespace scripts {

std::optional<std::string_view> commandFileForMode(std::string_view modeText) {
    for (const ScriptMode& mode : ScriptModes)
        if (mode.name == modeText)
            return mode.commandFile;
    return std::nullopt;
}

ScriptLineForm lineFormForMode(std::string_view modeText) {
    return modeText == ScriptModes[0].name ? ScriptLineForm::Unquoted : ScriptLineForm::Quoted;
}

} // namespace scripts
