/*
 * Renders a parsed SmsPdu as Russian text. describeSms writes a heading for the message type, then
 * adds one line for each fact that applies to that type, skipping facts that are absent or render
 * empty. The helpers translate single codes: the status of a status report, the protocol
 * identifier, and the validity period, chosen by the PDU's validity format.
 */
#include "analyser/decode/SmsDescription.h"

#include "analyser/decode/SmsTime.h"
#include "analyser/decode/Utf8.h"

#include <array>
#include <cstdio>

namespace analyser::decode {
namespace {

std::string hex2(int v) {
    char buf[8];
    // Masking to one byte keeps the output to two uppercase hex digits, which fit the buffer.
    std::snprintf(buf, sizeof buf, "%02X", static_cast<unsigned>(v) & 0xFFu);
    return buf;
}

// The reasons shared by the three kinds of failure, by the low bits of the status.
std::string failureReason(int low) {
    // Indexed by the status minus the start of its range, 0x20 or 0x60. Only 0..5 have a reason;
    // other values give empty text.
    static constexpr std::array<const char*, 6> Reasons = {"перегрузка",
                                                           "получатель занят",
                                                           "получатель не отвечает",
                                                           "услуга отклонена",
                                                           "качество обслуживания недоступно",
                                                           "ошибка у получателя"};
    if (low >= 0 && low < static_cast<int>(Reasons.size()))
        return Reasons[static_cast<std::size_t>(low)];
    return {};
}

std::string typeHeading(SmsType t) {
    switch (t) {
    case SmsType::Deliver:
        return "SMS-DELIVER (входящее сообщение)";
    case SmsType::Submit:
        return "SMS-SUBMIT (исходящее сообщение)";
    case SmsType::StatusReport:
        return "SMS-STATUS-REPORT (отчёт о доставке)";
    case SmsType::DeliverReport:
        return "SMS-DELIVER-REPORT (подтверждение приёма)";
    case SmsType::SubmitReport:
        return "SMS-SUBMIT-REPORT (подтверждение отправки)";
    case SmsType::Command:
        return "SMS-COMMAND (команда центру SMS)";
    case SmsType::Reserved:
        break;
    }
    // Reached for Reserved and for any value that matches none of the cases.
    return "Зарезервированный тип сообщения";
}

std::string validityText(const SmsPdu& p) {
    // Format 2 is a single relative octet, 1 is the enhanced field passed whole, and 3 is an
    // absolute timestamp. 0 and any other value give empty text.
    switch (p.validityFormat) {
    case 2:
        return relativeValidityText(p.validity[0]);
    case 1:
        return enhancedValidityText(p.validity);
    case 3:
        return "до " + timestampText(p.validity);
    default:
        return {};
    }
}

} // namespace

std::string deliveryStatusText(int st) {
    if (st == 0x00)
        return "сообщение доставлено получателю";
    if (st == 0x01)
        return "сообщение передано получателю, доставка не подтверждена";
    if (st == 0x02)
        return "сообщение заменено центром SMS";
    // Values 0x03..0x0F are unassigned here and fall through to "зарезервированное состояние", as
    // does anything from 0x80 up.
    if (st >= 0x10 && st <= 0x1F)
        return "сообщение доставлено (код центра SMS)";
    if (st >= 0x20 && st <= 0x3F) {
        // Example: 0x23 indexes entry 3 and reads "услуга отклонена". Every value from 0x26 to
        // 0x3F reads as a service-centre code.
        const std::string reason = st <= 0x25 ? failureReason(st - 0x20) : "код центра SMS";
        return "временная ошибка, центр SMS продолжает попытки: " + reason;
    }
    if (st >= 0x40 && st <= 0x5F) {
        static constexpr std::array<const char*, 10> Reasons = {"ошибка удалённой процедуры",
                                                                "несовместимый получатель",
                                                                "получатель отклонил соединение",
                                                                "номер недоступен",
                                                                "качество обслуживания недоступно",
                                                                "нет взаимодействия сетей",
                                                                "истёк срок хранения сообщения",
                                                                "сообщение удалено отправителем",
                                                                "сообщение удалено администрацией центра SMS",
                                                                "сообщение не существует"};
        // 0x40..0x49 use the table, 0x4A..0x4F have no reason, and 0x50..0x5F are service-centre
        // codes. The ": reason" suffix is added only when a reason exists.
        const std::string reason =
            st <= 0x49 ? Reasons[static_cast<std::size_t>(st - 0x40)] : std::string(st >= 0x50 ? "код центра SMS" : "");
        return "постоянная ошибка, сообщение не доставлено" + (reason.empty() ? std::string() : ": " + reason);
    }
    if (st >= 0x60 && st <= 0x7F) {
        // The split matches the temporary range: 0x62 gives "получатель не отвечает", 0x66..0x6F
        // have no reason, and 0x70..0x7F are a service-centre code.
        const std::string reason = st <= 0x65 ? failureReason(st - 0x60) : st >= 0x70 ? "код центра SMS" : "";
        return "временная ошибка, центр SMS прекратил попытки" + (reason.empty() ? std::string() : ": " + reason);
    }
    return "зарезервированное состояние";
}

std::string protocolIdText(std::uint8_t pid) {
    if (pid == 0x00)
        return {};
    // Covers 0x20..0x3F, and the low five bits name the device; for example, 0x22 gives device 02.
    if ((pid & 0xE0) == 0x20)
        return "телематическое взаимодействие, устройство " + hex2(pid & 0x1F);
    if (pid == 0x40)
        return "сообщение типа 0 (принять и не сохранять)";
    if (pid >= 0x41 && pid <= 0x47)
        return "заменяет сообщение типа " + std::to_string(pid - 0x40);
    if (pid == 0x5F)
        return "возврат вызова";
    if (pid == 0x7C)
        return "сообщение ANSI-136 R-DATA";
    if (pid == 0x7D)
        return "загрузка данных в модем";
    if (pid == 0x7F)
        return "загрузка данных на SIM-карту";
    return "идентификатор протокола " + hex2(pid);
}

std::string describeSms(const SmsPdu& p) {
    std::string out = typeHeading(p.type);
    // Each extra fact goes on its own line. Empty strings add nothing, so a helper returns empty
    // text to suppress its line.
    const auto line = [&out](const std::string& s) {
        if (!s.empty())
            out += "\n" + s;
    };
    if (p.type == SmsType::Submit || p.type == SmsType::StatusReport)
        out += ", ссылка " + std::to_string(p.messageReference);
    if (p.scFieldPresent)
        line(p.serviceCentre ? "Центр SMS: " + describeAddress(*p.serviceCentre)
                             : std::string("Центр SMS: из настроек модема"));
    if (p.address) {
        // Only a DELIVER has a sender, so every other type with an address labels it as the
        // recipient.
        const char* role = p.type == SmsType::Deliver ? "Отправитель: " : "Получатель: ";
        line(role + describeAddress(*p.address));
    }
    if (p.type == SmsType::StatusReport) {
        if (p.serviceCentreTime)
            line("Принято центром SMS: " + timestampText(*p.serviceCentreTime));
        if (p.dischargeTime)
            line("Время состояния: " + timestampText(*p.dischargeTime));
        if (p.status)
            line("Состояние " + hex2(*p.status) + ": " + deliveryStatusText(*p.status));
    } else if (p.serviceCentreTime && p.type == SmsType::Deliver && p.address) {
        line("Время центра SMS: " + timestampText(*p.serviceCentreTime));
    }
    if (p.type == SmsType::Submit)
        line(p.validityFormat == 0 ? std::string() : "Срок хранения: " + validityText(p));
    if (p.type == SmsType::Deliver || p.type == SmsType::Submit || p.hasUserData) {
        if (p.address)
            line("Кодировка: " + describeDataCoding(p.coding));
        line(protocolIdText(p.protocolId));
    }
    if (statusReportFlag(p) && p.type == SmsType::Deliver)
        line("Отправитель запросил отчёт о доставке");
    if (statusReportFlag(p) && p.type == SmsType::Submit)
        line("Запрошен отчёт о доставке");
    if (moreMessages(p))
        line("В центре SMS ждут ещё сообщения");
    if (replyPath(p))
        line("Ответ через тот же центр SMS");
    if (rejectDuplicates(p))
        line("Повторы отклонять");
    if (p.hasUserData) {
        line(describeHeader(p.userData));
        // 8-bit or compressed user data is labelled "Данные" rather than "Текст".
        const char* label = p.coding.alphabet == Alphabet::EightBit || p.coding.compressed ? "Данные: " : "Текст: ";
        line(label + printable(p.userData.text));
    }
    // Any parse problem is appended last, after whatever could be decoded.
    if (!p.problem.empty())
        line("Внимание: " + p.problem);
    return out;
}

} // namespace analyser::decode
