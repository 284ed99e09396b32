/*
 * Loads list files as entries and sends the shown entry: the whole file is read, then split into
 * lines, and a failed read becomes an error box that names the file.
 */
#include "scripts/CommandList.h"

#include "scripts/ByteFiles.h"
#include "scripts/CommandLine.h"
#include "scripts/TextLines.h"

namespace scripts {

bool loadCommandList(const std::filesystem::path& file, std::vector<std::string>& entries, std::string& reason) {
    std::string bytes;
    if (!readFileBytes(file, bytes, reason))
        return false;
    entries = splitListLines(bytes);
    return true;
}

bool loadCommandListInto(const std::filesystem::path& file, std::vector<std::string>& entries, MessageSink& messages) {
    std::string reason;
    if (loadCommandList(file, entries, reason))
        return true;
    // The caption stays empty; only the kind and the text are given.
    messages.showMessage({MessageKind::Error, {}, fileErrorText(FileAction::Read, file, reason)});
    return false;
}

void SendListCommand(Console& console, std::string_view shownText) {
    sendEchoedCommand(console, shownText, colour::Blue);
}

} // namespace scripts
