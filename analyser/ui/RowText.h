// What the window shows of one analysed row, in Russian: the table's cells, the detail pane and
// the filter's notion of an error. Raw texts are the modem's Windows-1251 bytes, made readable
// (control characters as <1A>); decodings come from analyser/decode (UTF-8).
//
// Plain functions of the row; pure, any thread.
#pragma once

#include "analyser/Row.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <string>

namespace analyser_ui {

// The marker of an unsolicited row in the command column.
inline const QString UnsolicitedMarker = QStringLiteral("незапрошенный");

// Turns the analyser's monotonic milliseconds into the wall-clock time of day: `wall` was the
// time when the monotonic clock read `monotonicMs`.
class TimeScale {
  public:
    TimeScale() = default;
    TimeScale(QDateTime wall, std::int64_t monotonicMs) : wall_(std::move(wall)), zeroMs_(monotonicMs) {}
    QDateTime at(std::int64_t ms) const { return wall_.addMSecs(ms - zeroMs_); }
    // "hh:mm:ss.zzz"
    QString timeOfDay(std::int64_t ms) const;

  private:
    QDateTime wall_;
    std::int64_t zeroMs_ = 0;
};

// The port's bytes as text; control characters shown as <hex>.
QString visibleText(const std::string& bytes);

QString commandCell(const analyser::Row& row);
QString resultCell(const analyser::Row& row);
QString durationCell(const analyser::Row& row); // empty while running and for unsolicited rows
// The whole Russian decoding of the row (UTF-8 lines): an error's explanation first, then the
// answer or the code, then the message text sent after the prompt.
std::string decoding(const analyser::Row& row);
// Its first line, for the table.
QString meaningCell(const std::string& decoding);

// ERROR, +CME ERROR, +CMS ERROR, and a command the modem never answered.
bool isError(const analyser::Row& row);

// The detail pane: the raw lines as they came, times, and the whole decoding.
QString detailText(const analyser::Row& row, const TimeScale& time);

} // namespace analyser_ui
