/*
 * Builds a script line from a parsed record and the texts of the value boxes.
 */
#include "scripts/ScriptLineComposer.h"

#include <algorithm>

namespace scripts {

std::optional<std::string> composeScriptLine(const ParsedCommand& record, const ShownValues& shown,
                                             ScriptLineForm form) {
    if (!record.P)
        return std::nullopt;
    std::string line = record.C.value_or(std::string());
    // Clamped so that the index never runs past the five boxes.
    const int count = std::clamp(*record.P, 0, ValueBoxCount);
    if (count == 0)
        return line;
    const bool quoted = form == ScriptLineForm::Quoted;
    line += quoted ? "=\"" : "=";
    // Example: C "at+x", P 2 and boxes "1" and "2" give at+x=1,2 unquoted, or at+x="1","2" quoted.
    for (int k = 0; k < count; ++k) {
        if (k > 0)
            line += quoted ? "\",\"" : ",";
        line += shown[static_cast<std::size_t>(k)];
    }
    if (quoted)
        line += '"';
    return line;
}

} // namespace scripts
