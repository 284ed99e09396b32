/*
 * Turns one analysed row into the texts the exchange window shows: the table cells, the full
 * decoding and its first line, the error test and the detail pane. Raw modem bytes are decoded as
 * Windows-1251 and pass through visibleText, which shows control characters as hex tags. Decoder
 * output is UTF-8 and is converted directly. detailText reuses the cell functions and decoding, so
 * the pane and the table give the same texts.
 */
#include "analyser/ui/RowText.h"

#include "analyser/decode/AnswerDecoder.h"
#include "platform/Cp1251.h"

#include <vector>

namespace analyser_ui {

using analyser::ResultKind;
using analyser::Row;
using analyser::RowType;

namespace {

// A string_view need not end in NUL, so the length is passed explicitly.
QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only the three error results count here; isError also counts Unanswered.
bool isErrorResult(ResultKind kind) {
    return kind == ResultKind::Error || kind == ResultKind::CmeError || kind == ResultKind::CmsError;
}

// Stray, and any value the switch does not list, falls through to the generic text after it.
QString unsolicitedKindText(analyser::UnsolicitedKind kind) {
    switch (kind) {
    case analyser::UnsolicitedKind::Listed:
        return QStringLiteral("незапрошенный код");
    case analyser::UnsolicitedKind::Foreign:
        return QStringLiteral("строка не от выполняемой команды");
    case analyser::UnsolicitedKind::Stray:
        break;
    }
    return QStringLiteral("строка вне команды");
}

QString bodyEndText(analyser::BodyEnd end) {
    switch (end) {
    case analyser::BodyEnd::CtrlZ:
        return QStringLiteral(" (отправлен Ctrl-Z)");
    case analyser::BodyEnd::Escape:
        return QStringLiteral(" (отменён Esc)");
    case analyser::BodyEnd::None:
        break;
    }
    return {};
}

// Indents each decoding line by two spaces; a trailing newline in text adds one more indented
// empty line.
void addLines(QString& out, const std::string& text) {
    for (const QString& line : utf8(text).split(QLatin1Char('\n')))
        out += QStringLiteral("  ") + line + QLatin1Char('\n');
}

} // namespace

QString TimeScale::timeOfDay(std::int64_t ms) const {
    // Uses 24-hour time with milliseconds, e.g. 14:03:07.250.
    return at(ms).time().toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString visibleText(const std::string& bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    const QString text = cp1251::decode(bytes);
    for (const QChar c : text) {
        // Codes below 0x20, and DEL, become two upper-case hex digits in angle brackets: Ctrl-Z
        // (0x1A) shows as "<1A>" and CR as "<0D>".
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("<%1>").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString commandCell(const Row& row) {
    if (row.type == RowType::Unsolicited)
        return UnsolicitedMarker;
    QString text = visibleText(row.command);
    // The repeats follow the command in parentheses.
    if (!row.repeats.empty())
        text += QStringLiteral(" (") + visibleText(row.repeats) + QLatin1Char(')');
    return text;
}

QString resultCell(const Row& row) {
    // An unsolicited row's first line stands in for a result; a row with no lines gets an empty
    // cell.
    if (row.type == RowType::Unsolicited)
        return row.lines.empty() ? QString() : visibleText(row.lines.front());
    if (!row.resultLine.empty())
        return visibleText(row.resultLine);
    // Without a result line, the cell shows the name of the result kind, e.g. for a command still
    // running or never answered.
    return utf8(analyser::ResultKindText(row.result));
}

QString durationCell(const Row& row) {
    // A negative duration means the command has not finished, so the cell stays empty.
    if (row.type == RowType::Unsolicited || row.durationMs() < 0)
        return {};
    return QString::number(row.durationMs());
}

std::string decoding(const Row& row) {
    namespace decode = analyser::decode;
    std::string out;
    // Joins only non-empty parts with newlines, so a decoder that returns nothing leaves no blank
    // line.
    const auto add = [&out](const std::string& text) {
        if (!text.empty())
            out += (out.empty() ? "" : "\n") + text;
    };
    if (row.type == RowType::Unsolicited) {
        add(decode::decodeUnsolicited(row.lines));
        return out;
    }
    // The error explanation comes first, so the table's meaning cell shows it.
    if (isErrorResult(row.result))
        add(decode::explainError(row.resultLine));
    if (row.resultLine.empty() || row.numericResult || isErrorResult(row.result)) {
        add(decode::decodeAnswer(row.command, row.lines));
    } else {
        // A call's result (CONNECT 9600, BUSY) has a meaning of its own; OK is skipped.
        std::vector<std::string> lines = row.lines;
        lines.push_back(row.resultLine);
        add(decode::decodeAnswer(row.command, lines));
    }
    // The message text sent after the prompt is decoded last.
    if (!row.body.empty())
        add(decode::decodeSubmitted(row.command, row.body));
    return out;
}

QString meaningCell(const std::string& decoding) {
    // With no newline, find returns npos and substr keeps the whole string; an empty decoding
    // gives an empty cell.
    return utf8(std::string_view(decoding).substr(0, decoding.find('\n')));
}

bool isError(const Row& row) {
    // Only exchange rows can be errors; an unsolicited row never counts as one.
    return row.type == RowType::Exchange && (isErrorResult(row.result) || row.result == ResultKind::Unanswered);
}

QString detailText(const Row& row, const TimeScale& time) {
    QString out;
    if (row.type == RowType::Unsolicited) {
        out += unsolicitedKindText(row.unsolicited) + QStringLiteral(", ") + time.timeOfDay(row.startMs) +
               QLatin1Char('\n');
    } else {
        out += QStringLiteral("Команда: ") + commandCell(row) + QStringLiteral(", ") + time.timeOfDay(row.startMs) +
               QLatin1Char('\n');
        out += QStringLiteral("Результат: ") + resultCell(row);
        if (row.durationMs() >= 0)
            out += QStringLiteral(" через %1 мс").arg(row.durationMs());
        out += QLatin1Char('\n');
        if (row.promptMs >= 0)
            out += QStringLiteral("Приглашение \"> \" через %1 мс\n").arg(row.promptMs - row.startMs);
        // The section also appears with an empty body if an end marker was recorded, e.g. a prompt
        // cancelled with Esc.
        if (!row.body.empty() || row.bodyEnd != analyser::BodyEnd::None)
            out += QStringLiteral("Текст после приглашения") + bodyEndText(row.bodyEnd) + QStringLiteral(":\n  ") +
                   visibleText(row.body) + QLatin1Char('\n');
    }
    out += row.type == RowType::Unsolicited ? QStringLiteral("Строки:\n") : QStringLiteral("Строки ответа:\n");
    for (const std::string& line : row.lines)
        out += QStringLiteral("  ") + visibleText(line) + QLatin1Char('\n');
    if (row.droppedLines > 0)
        out += QStringLiteral("  ... и ещё %1 не сохранено\n").arg(row.droppedLines);
    // The decoding is built again here rather than taken from the table's cache.
    const std::string decoded = decoding(row);
    if (!decoded.empty()) {
        out += QStringLiteral("Расшифровка:\n");
        addLines(out, decoded);
    }
    return out;
}

} // namespace analyser_ui
