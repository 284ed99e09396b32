// Fixed Russian date and time formats for every date and time the programs show or write,
// whatever the locale the system is set to.
#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

QString shortDate(const QDate& date); // dd.MM.yyyy
QString longTime(const QTime& time);  // hh:mm:ss
// "14-12-2026_10-55-03": the date and time with every "." and ":" replaced by "-".
QString fileStamp(const QDateTime& moment);

} // namespace platform
