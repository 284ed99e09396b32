// "Просмотр протокола последнего скрипта": the protocol of the last run replayed on the screen.
#pragma once

#include "scripts/Console.h"

#include <filesystem>
#include <string>
#include <vector>

namespace scripts {

struct PrintPiece {
    std::string bytes;
    Rgb colour;
    bool operator==(const PrintPiece&) const = default;
};

// What the replay prints, in order: the begin marker and a CR in green, the protocol's bytes in
// black, the end marker and a CR in green. False with the system's reason when the protocol
// cannot be read.
bool lastScriptLogPieces(const std::filesystem::path& startDirectory, std::vector<PrintPiece>& pieces,
                         std::string& reason);

// ShowLastScriptLog: prints those pieces, or shows the file and the reason and prints nothing. Sends nothing
// and leaves ReceiveMode alone.
void ShowLastScriptLog(const std::filesystem::path& startDirectory, Console& console);

} // namespace scripts
