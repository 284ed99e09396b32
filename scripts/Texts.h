// The fixed Russian texts of the command lists, the script runner and the script builder
// (UTF-8). Spelling is the program's own and is kept as it is.
#pragma once

#include <string_view>

namespace scripts::texts {

// The first letter is a Latin O.
inline constexpr std::string_view WritePortFailed = "Oшибка записи в порт";

// Command lists and the auto-load setting.
inline constexpr std::string_view StartupSettingMissing =
    "Не хватает файла конфигурации для составления списка АТ команд, режим ручного ввода.";
inline constexpr std::string_view StartupListMissing =
    "Нет файла AT команд или не правильно указан путь к данному файлу. Попробуйте выбрать заново.";
inline constexpr std::string_view SettingNotWritten = "Нету файла списка АТ команд";
inline constexpr std::string_view ListPrompt = "Выбирете команду";
// Our wording for a chosen list whose name the setting file (Windows-1251) cannot hold.
inline constexpr std::string_view NameOutsideCodePage =
    "Имя файла списка содержит знаки, которых нет в кодировке Windows-1251; автозагрузка не записана:";

// Both editors.
inline constexpr std::string_view WarningCaption = "Предупреждение";
inline constexpr std::string_view FieldsNotFilled = "Не все поля заполнены ";
inline constexpr std::string_view CreateListTitle = "Создание списка AT команд";
inline constexpr std::string_view EditListTitle = "Редактирование списка AT команд";
inline constexpr std::string_view CreateScriptTitle = "Создание скрипта AT команд";
inline constexpr std::string_view EditScriptTitle = "Редактирование скрипта AT команд";

// Script runner.
inline constexpr std::string_view NoScriptChosenYet =
    "Для выбора скрипта необходимо первый раз его выполнить кнопкой * Выполнить скрипт* !";

// A run stopped because the port's device went away: on the screen between asterisks like the
// run's markers, and as the protocol's last record.
inline constexpr std::string_view RunStoppedPortLost = "СКРИПТ ОСТАНОВЛЕН: ПОРТ ПОТЕРЯН";

// Script builder.
inline constexpr std::string_view ModeListMissing = "Не хватает файла конфигурации \"Списка режимов\"";
inline constexpr std::string_view ModeFileMissing = "Не хватает файла конфигурации \"Настроек, для данного режима\"";
inline constexpr std::string_view RecordMalformed = "Не правильно описаны команды в файле конфигурации";
// Our wording for "Добавить в скрипт" pressed before any record was parsed.
inline constexpr std::string_view ParameterCountNotNumber = "Количество параметров команды не является числом";
inline constexpr std::string_view ModePrompt = "Выбирете режим работы модема";
inline constexpr std::string_view CommandPrompt = "Выберите команду";
inline constexpr std::string_view ValuePrompt = "Выберите значение";
inline constexpr std::string_view ParameterPrompt = "Выберите параметр";

} // namespace scripts::texts
