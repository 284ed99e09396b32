// The quick command panel (22 buttons, each one fixed command) and the modem application
// buttons "Start", "Reset" and "Stop" of the main window.
#pragma once

#include "scripts/Console.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace scripts {

struct QuickCommand {
    std::string_view button;      // component name on the panel
    std::string_view captionText; // caption without its trailing blanks
    std::size_t trailingBlanks;   // blanks that end the caption (and are sent with it)
    std::string_view text;        // fixed text sent instead of the caption; empty: the caption
    std::string_view description; // UTF-8, shown beside the button

    // The button's whole caption, trailing blanks included.
    std::string caption() const { return std::string(captionText) + std::string(trailingBlanks, ' '); }
};

// Top to bottom as on the panel.
inline constexpr std::array<QuickCommand, 22> QuickCommands = {{
    {"SpeedButton19", "at@okvdeb", 5, "", "Первичная инициализация модема"},
    {"SpeedButton5", "at+cfun=1", 6, "", "Программная перезагрузка"},
    {"SpeedButton1", "at+wopen=0", 3, "", "Остановить пользовательское ПО"},
    {"SpeedButton2", "at+wopen=1", 3, "", "Запустить пользовательское ПО"},
    {"SpeedButton3", "at+wopen=3", 3, "", "Удалить объекты FLASH"},
    {"SpeedButton4", "at+wopen=4", 3, "", "Удалить пользовательское ПО"},
    {"SpeedButton6", "at+wdwl", 8, "", "Начать прошивку "},
    {"SpeedButton7", "at+wind=0", 5, "", "Отключить вывод сообщений WIND"},
    {"SpeedButton8", "at+wfm=1,61", 2, "", "Освободить необходимый GPIO"},
    {"SpeedButton9", "at+ifc=2,2", 6, "", "Управление потоком CTS/RTS"},
    {"SpeedButton10", "at+ifc=0,0", 6, "", "Отключить управление потоком"},
    {"SpeedButton11", "at&d0", 14, "at&d0", "Отключить реакцию на DTR"},
    {"SpeedButton12", "at&d1", 14, "at&d1", "Включить реакции на DTR"},
    {"SpeedButton13", "at&w", 15, "at&w", "Сохранить настройки"},
    {"SpeedButton14", "at+whcnf=0,0", 1, "", "Отключение клавиатуры"},
    {"SpeedButton22", "at+whcnf=3,0", 1, "", "Отключение GPIO (SL6087)"},
    {"SpeedButton15", "at+wgprs=9,1", 1, "", "Вкл. возможность определения EDGE"},
    {"SpeedButton16", "at+wcps=0,1", 2, "", "Увилечение тактовой частоты ARM"},
    {"SpeedButton17", "at@okvstart", 4, "", "Пользовательское ПО Dumb mode"},
    {"SpeedButton20", "at+cbst=71,0,1", 0, "", "Режим CSD V.110 9.6 Кб/с"},
    {"SpeedButton21", "at+stsf=2,\"1C1ADADC4E3468021F\"", 0, "", "Для Beeline"},
    {"SpeedButton18", "at@okvstop", 4, "", "Пользовательское ПО: Command mode"},
}};

// SendQuickCommand: sends `text`, or the button's whole caption when `text` is empty, then CR;
// the bytes are echoed in blue first, and a failed write is reported. Returns the write's result.
bool SendQuickCommand(Console& console, std::string_view caption, std::string_view text);
bool sendQuickCommand(Console& console, const QuickCommand& command);

struct ModemAppCommand {
    std::string_view button;
    std::string_view caption;
    std::string_view command; // sent followed by CR
};

inline constexpr std::array<ModemAppCommand, 3> ModemAppCommands = {{
    {"SpeedButton_Start", "Start", "AT@OKVSTART"},
    {"SpeedButton_Reset", "Reset", "AT+CFUN=1"},
    {"SpeedButton_Stop", "Stop", "AT@OKVSTOP"},
}};

// "Start", "Reset", "Stop": nothing at all unless CtsOn; then the command is echoed in blue
// without CR and sent with CR (Send_AT_Command). Returns true when something was written.
bool sendModemAppCommand(Console& console, bool ctsOn, const ModemAppCommand& command);

} // namespace scripts
