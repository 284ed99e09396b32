/*
 * Builds the bytes of the exchange table's CSV file. csvFile writes the header and then each
 * record through csvLine, which quotes every field with csvField, joins the fields with ';' and
 * ends the line with CR LF. The whole text is encoded as UTF-8 after a byte-order mark.
 */
#include "analyser/ui/ExchangeCsv.h"

namespace analyser_ui {

namespace {
QString csvLine(const QStringList& fields) {
    QStringList quoted;
    quoted.reserve(fields.size());
    for (const QString& field : fields)
        quoted << csvField(field);
    return quoted.join(QLatin1Char(';')) + QStringLiteral("\r\n");
}
} // namespace

QStringList csvHeader() {
    return {QStringLiteral("Время"),       QStringLiteral("Команда"),
            QStringLiteral("Результат"),   QStringLiteral("Длительность, мс"),
            QStringLiteral("Расшифровка"), QStringLiteral("Строки")};
}

QString csvField(const QString& text) {
    QString field = text;
    // Example: say "a" becomes "say ""a""" once the outer quotes are added.
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + field + QLatin1Char('"');
}

QByteArray csvFile(const std::vector<QStringList>& records) {
    QString text = csvLine(csvHeader());
    for (const QStringList& record : records)
        text += csvLine(record);
    // EF BB BF is U+FEFF, the byte-order mark, encoded in UTF-8.
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace analyser_ui
