// Texts the cores show in message boxes and print on the terminal (UTF-8 here; printed and
// logged texts are converted to Windows-1251). Several keep the program's historic spelling.
#pragma once

#include <string_view>

namespace transfer::text {

// The first letter is a Latin O.
inline constexpr std::string_view WriteFailed = "Oшибка записи в порт";
inline constexpr std::string_view ResendFailed = "Oшибка записи в порт повтороного пакета";

inline constexpr std::string_view Refused = "В приеме файла отказано удаленной стороной";
inline constexpr std::string_view NoAnswer = "Нет соединения или нет ответа удаленной стороны";
inline constexpr std::string_view NameTooLong = "Превышена дллинна имени файла";
inline constexpr std::string_view NoSendFile = "Не выбран файл для передачи";
inline constexpr std::string_view EmptyFile = "Файл пуст, размер = 0 байт";

inline constexpr std::string_view SendBegin = "***НАЧАЛО ПЕРЕДАЧИ ФАЙЛА***";
inline constexpr std::string_view SendEnd = "***КОНЕЦ ПЕРЕДАЧИ ФАЙЛА***";
inline constexpr std::string_view PacketGood = "БЕЗ ОШИБОК";
inline constexpr std::string_view PacketLabel = "Пакет №: ";
inline constexpr std::string_view LogName = "ИМЯ ФАЙЛА:   ";
inline constexpr std::string_view LogSize = "РАЗМЕР ФАЙЛА:   ";
inline constexpr std::string_view LogBytes = " байт";
inline constexpr std::string_view LogWriteFailed = "Ошибка записи в порт";
inline constexpr std::string_view LogLastWriteFailed = "Error write in COM port";
inline constexpr std::string_view ProtocolBegin = "***PROTOCOL OF LAST FILE SEND BEGIN***";
inline constexpr std::string_view ProtocolEnd = "***PROTOCOL OF LAST FILE SEND END***";

// Refusing a received name that could not be a file of ReseiveFile.
inline constexpr std::string_view NameEmpty = "Файл не принят: имя файла пустое";
inline constexpr std::string_view NameDots = "Файл не принят: имя файла не может быть \".\" или \"..\"";
inline constexpr std::string_view NameControl = "Файл не принят: имя файла содержит управляющие символы";
// A reception that ended before its last packet; the file keeps what was received.
inline constexpr std::string_view ReceptionIncomplete = "Прием файла не завершен: файл принят не полностью";

inline constexpr std::string_view NoFirmwareFile = "Не выбран файл для прошивки";
inline constexpr std::string_view ListEmpty = "Список пуст";
inline constexpr std::string_view NothingTicked = "Нет выбраныых файлов";
inline constexpr std::string_view ModemReady = "МОДЕМ ГОТОВ К ПРОШИВКЕ...";
inline constexpr std::string_view RepeatBlock = "ПОВТОР ПАКЕТА...";
inline constexpr std::string_view FlashBegin = "НАЧАЛО ПРОШИВКИ";
inline constexpr std::string_view FlashFile = "ФАЙЛ: ";
inline constexpr std::string_view FlashDone = "ПРОШИВКА МОДЕМА ЗАВЕРШЕНА";

} // namespace transfer::text
