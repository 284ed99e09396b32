// The script builder's model: the mode list, the command names of a mode, the parsed record of
// the chosen command and the composed lines. Texts read from files are Windows-1251 bytes; mode
// box texts are passed as UTF-8 (they are compared with the program's own mode names).
#pragma once

#include "scripts/CommandFile.h"
#include "scripts/Message.h"
#include "scripts/ScriptLineComposer.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scripts {

class ScriptBuilder {
  public:
    explicit ScriptBuilder(std::filesystem::path startDirectory);

    // OpenScriptBuilder, step 3: the lines of Config/ATScript/ScriptMode.amd for the mode box;
    // when it cannot be read, "Не хватает файла конфигурации "Списка режимов"" and no entries.
    std::vector<std::string> loadModeList(MessageSink& messages) const;

    // LoadModeCommands, on a change of the mode box: replaces ModeCommandLines and returns the
    // names for the command box. A mode without a command file, a missing or malformed file gives
    // "Не хватает файла конфигурации "Настроек, для данного режима""; names found before stay in
    // the result. CommandRecord is left as it is.
    std::vector<std::string> LoadModeCommands(std::string_view modeText, MessageSink& messages);

    // LoadCommandRecord, on a change of the command box (its text in Windows-1251): empties
    // CommandRecord and parses every record of that name. A malformed record gives
    // "Не правильно описаны команды в файле конфигурации"; what was read before stays.
    const ParsedCommand& LoadCommandRecord(std::string_view commandName, MessageSink& messages);

    // ComposeScriptLine: the line to append to the script, from the texts shown in the five value
    // boxes and the mode box's text now. Without a parsed parameter count an error box says so
    // and nothing is returned.
    std::optional<std::string> ComposeScriptLine(const ShownValues& shownValues, std::string_view modeText,
                                                 MessageSink& messages) const;

    const std::vector<std::string>& modeCommandLines() const { return ModeCommandLines; }
    const ParsedCommand& commandRecord() const { return CommandRecord; }

  private:
    std::filesystem::path base_;
    std::vector<std::string> ModeCommandLines;
    ParsedCommand CommandRecord;
};

} // namespace scripts
