/*
 * Explains a modem's final error line in Russian: plain ERROR, +CME ERROR for the equipment and
 * +CMS ERROR for the message service. Two constant tables pair each code with the English text a
 * modem may send in place of the number and with the Russian text shown; table() picks one by
 * family. explainError strips the prefix, colon and quotes and reads the value as a number, naming
 * an unlisted code by its range. Otherwise it matches the value as English text after
 * normalised(), and for +CMS it also tries the equipment table. Every lookup is a linear scan, and
 * no state is kept.
 */
#include "analyser/decode/ErrorTexts.h"

#include "analyser/decode/AnswerFields.h"
#include "analyser/decode/Utf8.h"

#include <cctype>
#include <span>

namespace analyser::decode {
namespace {

// verbose is compared through normalised() with what the modem sent, and russian is what the user
// sees; both point to string literals. Codes within each table are unique, so a code found by its
// text always leads back to its own entry.
struct ErrorEntry {
    long code;
    const char* verbose;
    const char* russian;
};

// Mobile equipment errors; the GPRS ones carry the network's reject cause in brackets.
constexpr ErrorEntry EquipmentErrors[] = {
    {0, "phone failure", "отказ модема"},
    {1, "no connection to phone", "нет связи с модемом"},
    {2, "phone-adaptor link reserved", "канал связи с адаптером занят"},
    {3, "operation not allowed", "операция не разрешена"},
    {4, "operation not supported", "операция не поддерживается"},
    {5, "PH-SIM PIN required", "требуется PIN-код привязки модема к SIM-карте (PH-SIM)"},
    {6, "PH-FSIM PIN required", "требуется PIN-код привязки к первой SIM-карте (PH-FSIM)"},
    {7, "PH-FSIM PUK required", "требуется PUK-код привязки к первой SIM-карте (PH-FSIM)"},
    {10, "SIM not inserted", "SIM-карта не вставлена"},
    {11, "SIM PIN required", "требуется PIN-код SIM-карты"},
    {12, "SIM PUK required", "требуется PUK-код SIM-карты"},
    {13, "SIM failure", "неисправность SIM-карты"},
    {14, "SIM busy", "SIM-карта занята"},
    {15, "SIM wrong", "неподходящая SIM-карта"},
    {16, "incorrect password", "неверный пароль"},
    {17, "SIM PIN2 required", "требуется PIN2-код SIM-карты"},
    {18, "SIM PUK2 required", "требуется PUK2-код SIM-карты"},
    {20, "memory full", "память заполнена"},
    {21, "invalid index", "недопустимый номер ячейки памяти"},
    {22, "not found", "не найдено"},
    {23, "memory failure", "сбой памяти"},
    {24, "text string too long", "слишком длинная строка текста"},
    {25, "invalid characters in text string", "недопустимые символы в строке текста"},
    {26, "dial string too long", "слишком длинный набираемый номер"},
    {27, "invalid characters in dial string", "недопустимые символы в набираемом номере"},
    {30, "no network service", "нет обслуживания сетью"},
    {31, "network timeout", "истекло время ожидания ответа сети"},
    {32, "network not allowed - emergency calls only", "сеть не разрешена, только экстренные вызовы"},
    {40, "network personalization PIN required", "требуется PIN-код персонализации сети"},
    {41, "network personalization PUK required", "требуется PUK-код персонализации сети"},
    {42, "network subset personalization PIN required", "требуется PIN-код персонализации подмножества сети"},
    {43, "network subset personalization PUK required", "требуется PUK-код персонализации подмножества сети"},
    {44, "service provider personalization PIN required", "требуется PIN-код персонализации поставщика услуг"},
    {45, "service provider personalization PUK required", "требуется PUK-код персонализации поставщика услуг"},
    {46, "corporate personalization PIN required", "требуется корпоративный PIN-код персонализации"},
    {47, "corporate personalization PUK required", "требуется корпоративный PUK-код персонализации"},
    {48, "hidden key required", "требуется ключ скрытых записей телефонной книги"},
    {49, "EAP method not supported", "метод EAP не поддерживается"},
    {50, "incorrect parameters", "неверные параметры"},
    {51, "command implemented but currently disabled", "команда есть, но сейчас отключена"},
    {52, "command aborted by user", "команда прервана пользователем"},
    {53, "not attached to network due to MT functionality restrictions",
     "нет подключения к сети из-за ограничения функций модема"},
    {54, "modem not allowed - MT restricted to emergency calls only", "модему разрешены только экстренные вызовы"},
    {55, "operation not allowed because of MT functionality restrictions",
     "операция запрещена ограничением функций модема"},
    {56, "fixed dial number only allowed - called number is not a fixed dial number",
     "разрешены только номера фиксированного набора, а этот номер не из них"},
    {57, "temporarily out of service due to other MT usage", "временно недоступно: модем занят другой работой"},
    {58, "language/alphabet not supported", "язык или алфавит не поддерживается"},
    {59, "unexpected data value", "неожиданное значение данных"},
    {60, "system failure", "системный сбой"},
    {61, "data missing", "нет данных"},
    {62, "call barred", "вызов запрещён"},
    {63, "message waiting indication subscription failure", "сбой подписки на извещения об ожидающих сообщениях"},
    {100, "unknown", "неизвестная ошибка"},
    {103, "illegal MS", "мобильная станция не допущена в сеть (причина 3)"},
    {106, "illegal ME", "оборудование не допущено в сеть (причина 6)"},
    {107, "GPRS services not allowed", "услуги GPRS не разрешены (причина 7)"},
    {108, "GPRS services and non-GPRS services not allowed", "услуги GPRS и прочие услуги не разрешены (причина 8)"},
    {111, "PLMN not allowed", "сеть оператора не разрешена (причина 11)"},
    {112, "location area not allowed", "зона местоположения не разрешена (причина 12)"},
    {113, "roaming not allowed in this location area", "роуминг в этой зоне не разрешён (причина 13)"},
    {114, "GPRS services not allowed in this PLMN", "услуги GPRS не разрешены в этой сети (причина 14)"},
    {115, "no suitable cells in location area", "нет подходящих сот в зоне местоположения (причина 15)"},
    {122, "congestion", "перегрузка сети (причина 22)"},
    {125, "not authorized for this CSG", "нет доступа к этой закрытой группе абонентов (причина 25)"},
    {126, "insufficient resources", "недостаточно ресурсов сети (причина 26)"},
    {127, "missing or unknown APN", "точка доступа (APN) не указана или неизвестна (причина 27)"},
    {128, "unknown PDP address or PDP type", "неизвестный адрес или тип PDP (причина 28)"},
    {129, "user authentication failed", "проверка подлинности пользователя не пройдена (причина 29)"},
    {130, "activation rejected by GGSN, Serving GW or PDN GW",
     "активация отклонена шлюзом GGSN, Serving GW или PDN GW (причина 30)"},
    {131, "activation rejected, unspecified", "активация отклонена без указания причины (причина 31)"},
    {132, "service option not supported", "услуга не поддерживается (причина 32)"},
    {133, "requested service option not subscribed", "запрошенная услуга не подключена (причина 33)"},
    {134, "service option temporarily out of order", "услуга временно не работает (причина 34)"},
    {140, "feature not supported", "функция не поддерживается"},
    {141, "semantically incorrect TFT operation", "смысловая ошибка в операции с шаблоном TFT (причина 41)"},
    {142, "syntactical error in TFT operation", "синтаксическая ошибка в операции с шаблоном TFT (причина 42)"},
    {143, "unknown PDP context", "неизвестный контекст PDP (причина 43)"},
    {144, "semantic errors in packet filter(s)", "смысловые ошибки в пакетных фильтрах (причина 44)"},
    {145, "syntactical errors in packet filter(s)", "синтаксические ошибки в пакетных фильтрах (причина 45)"},
    {146, "PDP context without TFT already activated", "контекст PDP без шаблона TFT уже активирован (причина 46)"},
    {148, "unspecified GPRS error", "ошибка GPRS без указания причины"},
    {149, "PDP authentication failure", "ошибка проверки подлинности PDP"},
    {150, "invalid mobile class", "недопустимый класс мобильной станции"},
    {171, "last PDN disconnection not allowed", "отключение последнего соединения PDN не разрешено (причина 49)"},
    {172, "semantically incorrect message", "смысловая ошибка в сообщении (причина 95)"},
    {173, "invalid mandatory information", "неверная обязательная информация (причина 96)"},
    {174, "message type non-existent or not implemented", "тип сообщения не существует или не реализован (причина 97)"},
    {175, "conditional IE error", "ошибка условного элемента сообщения (причина 100)"},
    {176, "protocol error, unspecified", "ошибка протокола без указания причины (причина 111)"},
    {177, "operator determined barring", "запрет, установленный оператором (причина 8)"},
    {178, "maximum number of PDP contexts reached", "достигнуто наибольшее число контекстов PDP (причина 65)"},
    {179, "requested APN not supported in current RAT and PLMN combination",
     "запрошенная точка доступа не поддерживается в этой сети и технологии радиодоступа (причина 66)"},
    {180, "request rejected, bearer control mode violation",
     "запрос отклонён: нарушен режим управления каналом (причина 48)"},
    {181, "unsupported QCI value", "неподдерживаемое значение QCI"},
};

// Short message service errors: RP causes below 128, TP failure causes from 128 to 255, then
// the errors of the modem itself.
constexpr ErrorEntry MessageErrors[] = {
    {1, "unassigned (unallocated) number", "номер не назначен"},
    {8, "operator determined barring", "запрет, установленный оператором"},
    {10, "call barred", "вызов запрещён"},
    {17, "network failure", "отказ сети"},
    {21, "short message transfer rejected", "передача сообщения отклонена"},
    {22, "memory capacity exceeded", "память получателя переполнена"},
    {27, "destination out of order", "получатель недоступен"},
    {28, "unidentified subscriber", "абонент не опознан"},
    {29, "facility rejected", "услуга отклонена"},
    {30, "unknown subscriber", "неизвестный абонент"},
    {38, "network out of order", "сеть не работает"},
    {41, "temporary failure", "временный сбой"},
    {42, "congestion", "перегрузка сети"},
    {47, "resources unavailable, unspecified", "ресурсы недоступны"},
    {50, "requested facility not subscribed", "запрошенная услуга не подключена"},
    {69, "requested facility not implemented", "запрошенная услуга не реализована"},
    {81, "invalid short message transfer reference value", "неверная ссылка передачи сообщения"},
    {95, "semantically incorrect message", "смысловая ошибка в сообщении"},
    {96, "invalid mandatory information", "неверная обязательная информация"},
    {97, "message type non-existent or not implemented", "тип сообщения не существует или не реализован"},
    {98, "message not compatible with short message protocol state", "сообщение не соответствует состоянию протокола"},
    {99, "information element non-existent or not implemented", "элемент информации не существует или не реализован"},
    {111, "protocol error, unspecified", "ошибка протокола без указания причины"},
    {127, "interworking, unspecified", "ошибка взаимодействия сетей без указания причины"},
    {128, "telematic interworking not supported", "телематическое взаимодействие не поддерживается"},
    {129, "short message type 0 not supported", "сообщения типа 0 не поддерживаются"},
    {130, "cannot replace short message", "заменить сообщение нельзя"},
    {143, "unspecified TP-PID error", "ошибка идентификатора протокола (TP-PID) без указания причины"},
    {144, "data coding scheme (alphabet) not supported", "схема кодирования (алфавит) не поддерживается"},
    {145, "message class not supported", "класс сообщения не поддерживается"},
    {159, "unspecified TP-DCS error", "ошибка схемы кодирования (TP-DCS) без указания причины"},
    {160, "command cannot be actioned", "команда не может быть выполнена"},
    {161, "command unsupported", "команда не поддерживается"},
    {175, "unspecified TP-command error", "ошибка команды без указания причины"},
    {176, "TPDU not supported", "TPDU не поддерживается"},
    {192, "SC busy", "центр SMS занят"},
    {193, "no SC subscription", "нет подписки на услуги центра SMS"},
    {194, "SC system failure", "системный сбой центра SMS"},
    {195, "invalid SME address", "неверный адрес получателя"},
    {196, "destination SME barred", "получатель заблокирован"},
    {197, "SM rejected-duplicate SM", "сообщение отклонено как повторное"},
    {198, "TP-VPF not supported", "формат срока хранения не поддерживается"},
    {199, "TP-VP not supported", "срок хранения не поддерживается"},
    {208, "(U)SIM SMS storage full", "память SMS на SIM-карте заполнена"},
    {209, "no SMS storage capability in (U)SIM", "на SIM-карте нет памяти для SMS"},
    {210, "error in MS", "ошибка в мобильной станции"},
    {211, "memory capacity exceeded", "память переполнена"},
    {212, "(U)SIM application toolkit busy", "приложение SIM-карты (SIM Toolkit) занято"},
    {213, "(U)SIM data download error", "ошибка загрузки данных на SIM-карту"},
    {255, "unspecified error cause", "ошибка без указания причины"},
    {300, "ME failure", "отказ модема"},
    {301, "SMS service of ME reserved", "служба SMS модема занята"},
    {302, "operation not allowed", "операция не разрешена"},
    {303, "operation not supported", "операция не поддерживается"},
    {304, "invalid PDU mode parameter", "неверный параметр в режиме PDU"},
    {305, "invalid text mode parameter", "неверный параметр в текстовом режиме"},
    {310, "(U)SIM not inserted", "SIM-карта не вставлена"},
    {311, "(U)SIM PIN required", "требуется PIN-код SIM-карты"},
    {312, "PH-(U)SIM PIN required", "требуется PIN-код привязки модема к SIM-карте (PH-SIM)"},
    {313, "(U)SIM failure", "неисправность SIM-карты"},
    {314, "(U)SIM busy", "SIM-карта занята"},
    {315, "(U)SIM wrong", "неподходящая SIM-карта"},
    {316, "(U)SIM PUK required", "требуется PUK-код SIM-карты"},
    {317, "(U)SIM PIN2 required", "требуется PIN2-код SIM-карты"},
    {318, "(U)SIM PUK2 required", "требуется PUK2-код SIM-карты"},
    {320, "memory failure", "сбой памяти"},
    {321, "invalid memory index", "недопустимый номер ячейки памяти"},
    {322, "memory full", "память заполнена"},
    {330, "SMSC address unknown", "адрес центра SMS неизвестен"},
    {331, "no network service", "нет обслуживания сетью"},
    {332, "network timeout", "истекло время ожидания ответа сети"},
    {340, "no +CNMA acknowledgement expected", "подтверждение +CNMA не ожидалось"},
    {500, "unknown error", "неизвестная ошибка"},
};

// Any family other than Equipment gets the message table.
std::span<const ErrorEntry> table(ErrorFamily family) {
    if (family == ErrorFamily::Equipment)
        return EquipmentErrors;
    return MessageErrors;
}

// Letters and digits in lower case: "PH-(U)SIM PIN" and "ph sim pin" compare equal, and the
// "(U)" of the message service texts is optional.
std::string normalised(std::string_view text) {
    // "(U)" is detected in any case and its three characters are passed by i += 2 plus the loop's
    // own step, so "(U)SIM busy" and "sim-busy" both give "simbusy". The cast to unsigned char
    // keeps std::isalnum defined for bytes above 0x7F.
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (startsWithNoCase(text.substr(i), "(U)")) {
            i += 2;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c))
            out += static_cast<char>(std::tolower(c));
    }
    return out;
}

std::string numberText(long n) {
    return std::to_string(n);
}

// A code the tables lack, by its range.
std::string unlistedCode(ErrorFamily family, long code) {
    // Equipment codes from 256 up count as the modem maker's own, and smaller unlisted ones as not
    // in the standard. Message codes 0..127 are network causes and show their number. Codes
    // 224..254 are checked before the wider 128..255 range, so they win there, and codes from 512
    // up are the maker's own. Unlisted 256..511 and negative codes fall through to the last line.
    // Examples: +CMS 60 gives the network cause 60, 400 gives "not described", and 600 gives the
    // maker's code.
    if (family == ErrorFamily::Equipment)
        return code >= 256 ? "код производителя модема" : "код, не описанный стандартом";
    if (code >= 0 && code < 128)
        return "сеть отклонила сообщение (причина " + numberText(code) + ")";
    if (code >= 224 && code <= 254)
        return "ошибка, определённая приложением получателя";
    if (code >= 128 && code < 256)
        return "ошибка передачи сообщения, не описанная стандартом";
    if (code >= 512)
        return "код производителя модема";
    return "код, не описанный стандартом";
}

// With a code the heading reads "Ошибка SMS 302: ", and with an empty one "Ошибка SMS: "; the
// caller appends the explanation after the space.
std::string heading(ErrorFamily family, const std::string& code) {
    const std::string kind = family == ErrorFamily::Equipment ? "Ошибка модема" : "Ошибка SMS";
    return code.empty() ? kind + ": " : kind + " " + code + ": ";
}

} // namespace

// The first entry with the code wins. A code missing from the family's table gives nullopt, so the
// caller can fall back to unlistedCode.
std::optional<std::string> errorCodeText(ErrorFamily family, long code) {
    for (const ErrorEntry& e : table(family))
        if (e.code == code)
            return std::string(e.russian);
    return std::nullopt;
}

// Text that normalises to nothing, such as "--", gives nullopt without a scan. Each entry is
// normalised again on every call, and the first one equal to the wanted text gives its code.
std::optional<long> errorCodeOfVerbose(ErrorFamily family, std::string_view verbose) {
    const std::string wanted = normalised(verbose);
    if (wanted.empty())
        return std::nullopt;
    for (const ErrorEntry& e : table(family))
        if (normalised(e.verbose) == wanted)
            return e.code;
    return std::nullopt;
}

// Returns an empty string for any line that is none of the three error forms, so a caller can
// offer it every result line and keep only the non-empty answers.
std::string explainError(std::string_view line) {
    line = trimmed(line);
    // A bare ERROR carries no code, so the text points to AT+CMEE, the command that turns codes
    // on.
    if (equalsNoCase(line, "ERROR"))
        return "Ошибка: команда не выполнена (коды ошибок включаются командой AT+CMEE=1 или AT+CMEE=2)";
    ErrorFamily family;
    // Both prefixes are ten characters long, so the line.substr(10) below skips either one; the
    // match ignores case.
    if (startsWithNoCase(line, "+CME ERROR"))
        family = ErrorFamily::Equipment;
    else if (startsWithNoCase(line, "+CMS ERROR"))
        family = ErrorFamily::Message;
    else
        return {};
    // The colon and the surrounding quotes are both optional, so "+CMS ERROR: 500", "+CMS ERROR
    // 500" and +CME ERROR: "SIM busy" all leave just the value.
    std::string_view value = trimmed(line.substr(10));
    if (!value.empty() && value.front() == ':')
        value = trimmed(value.substr(1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // An empty value still gives a heading, e.g. "Ошибка модема: код не указан".
    if (value.empty())
        return heading(family, {}) + "код не указан";

    // "+CME ERROR: 10" gives "Ошибка модема 10: SIM-карта не вставлена". An unlisted "+CME ERROR:
    // 300" gives the maker's-code text and keeps the number in the heading. A value of more than
    // nine digits is not a number to toNumber, so it goes on to the text lookups.
    if (const auto code = toNumber(value)) {
        const auto text = errorCodeText(family, *code);
        return heading(family, numberText(*code)) + (text ? *text : unlistedCode(family, *code));
    }
    // Dereferencing errorCodeText cannot fail because the code came from an entry of the same
    // table, and the heading shows the number the text stands for: "+CMS ERROR: memory full"
    // becomes "Ошибка SMS 322: память заполнена". The +CMS fallback to the equipment table leaves
    // the number out, since it belongs to the other table; "+CMS ERROR: incorrect password" gives
    // "Ошибка SMS: неверный пароль".
    if (const auto code = errorCodeOfVerbose(family, value))
        return heading(family, numberText(*code)) + *errorCodeText(family, *code);
    // Some modems word a message service error with the equipment's text.
    if (family == ErrorFamily::Message)
        if (const auto code = errorCodeOfVerbose(ErrorFamily::Equipment, value))
            return heading(family, {}) + *errorCodeText(ErrorFamily::Equipment, *code);
    // Text found in neither table is still shown between guillemets, converted from Windows-1251
    // and made printable.
    return heading(family, {}) + "«" + printable(fromCp1251(value)) + "» (текст не из стандартных таблиц)";
}

} // namespace analyser::decode
