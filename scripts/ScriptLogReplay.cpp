/*
 * Replays the last run's protocol on the console. lastScriptLogPieces reads the whole file under
 * the start directory and puts it between green markers. ShowLastScriptLog prints those pieces in
 * order, or shows an error box instead.
 */
#include "scripts/ScriptLogReplay.h"

#include "scripts/ByteFiles.h"
#include "scripts/ScriptLogFile.h"

namespace scripts {

bool lastScriptLogPieces(const std::filesystem::path& startDirectory, std::vector<PrintPiece>& pieces,
                         std::string& reason) {
    std::string bytes;
    if (!readFileBytes(startDirectory / ScriptLogPath, bytes, reason))
        return false;
    pieces = {
        {"***PROTOCOL OF LAST SCRIPT BEGIN***", colour::Green},
        {"\r", colour::Green},
        {std::move(bytes), colour::Black},
        {"***PROTOCOL OF LAST SCRIPT END***", colour::Green},
        {"\r", colour::Green},
    };
    return true;
}

void ShowLastScriptLog(const std::filesystem::path& startDirectory, Console& console) {
    std::vector<PrintPiece> pieces;
    std::string reason;
    // The pieces are built only after the read succeeds, so on a failure not even the begin marker
    // is printed.
    if (!lastScriptLogPieces(startDirectory, pieces, reason)) {
        console.showMessage(
            {MessageKind::Error, {}, fileErrorText(FileAction::Read, startDirectory / ScriptLogPath, reason)});
        return;
    }
    for (const PrintPiece& piece : pieces)
        console.print(piece.bytes, piece.colour);
}

} // namespace scripts
