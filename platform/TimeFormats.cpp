/*
 * Formats dates and times with fixed patterns and builds a file-name stamp from them.
 */
#include "platform/TimeFormats.h"

namespace platform {

QString shortDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
QString longTime(const QTime& time) {
    return time.toString(QStringLiteral("hh:mm:ss"));
}

QString fileStamp(const QDateTime& moment) {
    // The replacements run after joining, so the underscore stays the only separator between date
    // and time that is not "-".
    QString stamp = shortDate(moment.date()) + QLatin1Char('_') + longTime(moment.time());
    stamp.replace(QLatin1Char('.'), QLatin1Char('-'));
    stamp.replace(QLatin1Char(':'), QLatin1Char('-'));
    return stamp;
}

} // namespace platform
