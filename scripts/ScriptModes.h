// The modem modes of the script builder and their command files under the start directory.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace scripts {

inline constexpr std::string_view ScriptModeListPath = "Config/ATScript/ScriptMode.amd";

struct ScriptMode {
    std::string_view name; // UTF-8; the mode box's text must equal it exactly
    std::string_view commandFile;
};

inline constexpr std::array<ScriptMode, 5> ScriptModes = {{
    {"Настрйки COM порта модема", "Config/ATScript/COMconf.atc"},
    {"Режим работы модема с динамическими-глобальными адресами", "Config/ATScript/DINconf.atc"},
    {"Режим работы модема со статичскими-локальными адрсами", "Config/ATScript/STATconf.atc"},
    {"Режим работы модема через SMS сообщения", "Config/ATScript/SMSconf.atc"},
    {"Режим работы модем - интернет", "Config/ATScript/INETconf.atc"},
}};

// The command file of the mode whose name `modeText` (UTF-8) spells exactly, case included.
std::optional<std::string_view> commandFileForMode(std::string_view modeText);

// How parameters are written into a composed line: bare for the COM port mode, each in double
// quotes for every other mode box text.
enum class ScriptLineForm { Unquoted, Quoted };
ScriptLineForm lineFormForMode(std::string_view modeText);

} // namespace scripts
