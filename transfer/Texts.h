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
// The end of a reception (the parts around the counts, the file and the time).
inline constexpr std::string_view ReceptionDone = "Файл принят: ";
inline constexpr std::string_view ReceptionBytes = " байт, время приема ";
inline constexpr std::string_view ReceptionIncomplete = "Прием файла не завершен: принято ";
inline constexpr std::string_view ReceptionOf = " из ";
inline constexpr std::string_view ReceptionPartKept = " байт.\nПринятая часть сохранена в файле ";
inline constexpr std::string_view ReceptionPartLeft = " байт.\nПринятая часть осталась в файле ";
// A send or a restart that cannot go on.
inline constexpr std::string_view SendStopped = "Передача файла прервана";
inline constexpr std::string_view FileShorter = "Передача файла прервана: файл короче указанного размера ";
inline constexpr std::string_view SendPortLost = "Передача файла прервана: порт потерян";

inline constexpr std::string_view NoFirmwareFile = "Не выбран файл для прошивки";
inline constexpr std::string_view ListEmpty = "Список пуст";
inline constexpr std::string_view NothingTicked = "Нет выбраныых файлов";
inline constexpr std::string_view ModemReady = "МОДЕМ ГОТОВ К ПРОШИВКЕ...";
inline constexpr std::string_view RepeatBlock = "ПОВТОР ПАКЕТА...";
inline constexpr std::string_view FlashBegin = "НАЧАЛО ПРОШИВКИ";
inline constexpr std::string_view FlashFile = "ФАЙЛ: ";
inline constexpr std::string_view FlashDone = "ПРОШИВКА МОДЕМА ЗАВЕРШЕНА";
// An upload that ended early (the reason, then the file).
inline constexpr std::string_view FlashNoAnswer = "Прошивка прервана: модем не отвечает";
inline constexpr std::string_view FlashRejected = "Прошивка прервана: модем не принимает блок";
inline constexpr std::string_view FlashCancelled = "Прошивка прервана: модем отменил прием";
inline constexpr std::string_view FlashWriteFailed = "Прошивка прервана: ошибка записи в порт";
inline constexpr std::string_view FlashPortLost = "Прошивка прервана: порт потерян";
inline constexpr std::string_view FlashFileLabel = "Файл: ";
inline constexpr std::string_view FlashGroupFile = "Файл группы ";
inline constexpr std::string_view FlashGroupOf = " из ";
// A group that ended between two files: the file that was to come next.
inline constexpr std::string_view FlashGroupNotStarted = " не начат: ";

} // namespace transfer::text
