/*
 * Holds the builder's state between box changes. A mode change fills ModeCommandLines from that
 * mode's command file, a command change parses a record from those lines into CommandRecord, and
 * composing reads CommandRecord. Calls must come in that order, since each step reads only what
 * the one before it stored. Files are read under the start directory.
 */
#include "scripts/ScriptBuilder.h"

#include "scripts/ByteFiles.h"
#include "scripts/ScriptModes.h"
#include "scripts/TextLines.h"
#include "scripts/Texts.h"

namespace scripts {
namespace {

bool readLines(const std::filesystem::path& file, std::vector<std::string>& lines) {
    std::string bytes;
    std::string reason;
    // The system's reason is dropped; callers show their own fixed message instead.
    if (!readFileBytes(file, bytes, reason))
        return false;
    lines = readTextLines(bytes);
    return true;
}

} // namespace

ScriptBuilder::ScriptBuilder(std::filesystem::path startDirectory) : base_(std::move(startDirectory)) {}

std::vector<std::string> ScriptBuilder::loadModeList(MessageSink& messages) const {
    std::vector<std::string> modes;
    if (!readLines(base_ / ScriptModeListPath, modes))
        messages.showMessage(information(texts::ModeListMissing));
    return modes;
}

std::vector<std::string> ScriptBuilder::LoadModeCommands(std::string_view modeText, MessageSink& messages) {
    // Cleared first, so a failed load leaves no commands of the previous mode for
    // LoadCommandRecord.
    ModeCommandLines.clear();
    const std::optional<std::string_view> file = commandFileForMode(modeText);
    std::vector<std::string> fileLines;
    int n = 0;
    CommandNames walked;
    if (file && readLines(base_ / *file, fileLines) && splitCommandFile(fileLines, n, ModeCommandLines))
        walked = walkCommandNames(n, ModeCommandLines);
    // walked starts incomplete, so an unknown mode, an unreadable file or a bad first line all
    // reach this message.
    if (!walked.complete)
        messages.showMessage(information(texts::ModeFileMissing));
    return std::move(walked.names);
}

const ParsedCommand& ScriptBuilder::LoadCommandRecord(std::string_view commandName, MessageSink& messages) {
    CommandRecord = ParsedCommand{};
    if (!parseCommandRecords(ModeCommandLines, commandName, CommandRecord))
        messages.showMessage(information(texts::RecordMalformed));
    return CommandRecord;
}

std::optional<std::string> ScriptBuilder::ComposeScriptLine(const ShownValues& shownValues, std::string_view modeText,
                                                            MessageSink& messages) const {
    std::optional<std::string> line = composeScriptLine(CommandRecord, shownValues, lineFormForMode(modeText));
    if (!line)
        messages.showMessage({MessageKind::Error, {}, std::string(texts::ParameterCountNotNumber)});
    return line;
}

} // namespace scripts
