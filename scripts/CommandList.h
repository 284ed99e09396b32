// AT command list files (*.atl) and the "Послать" button of the command list group.
#pragma once

#include "scripts/Console.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

// Reads a list file: every line, blank lines included, becomes one entry, in file order.
// On failure `entries` is untouched and `reason` holds the system's reason.
bool loadCommandList(const std::filesystem::path& file, std::vector<std::string>& entries, std::string& reason);

// "Загрузить" after the dialog: replaces `entries` by the file's lines, or shows an error box
// naming the file with the system's reason and keeps them. Returns true when the entries were replaced.
bool loadCommandListInto(const std::filesystem::path& file, std::vector<std::string>& entries, MessageSink& messages);

// SendListCommand: sends the text shown in the list box (entry, typed text or the prompt)
// followed by CR, after echoing the same bytes in blue; a failed write is reported.
void SendListCommand(Console& console, std::string_view shownText);

} // namespace scripts
