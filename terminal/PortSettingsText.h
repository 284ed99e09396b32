// The texts of the port setting lists and of the status bar, and their values.
#pragma once

#include "serial/Port.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace terminal {

QStringList speedItems(); // the fifteen speeds of the speed list
bool isListedSpeed(int speed);
QString parityText(serial::Parity parity); // empty for space parity
std::optional<serial::Parity> parityFromText(const QString& text);
QString stopBitsText(serial::StopBits stopBits);
std::optional<serial::StopBits> stopBitsFromText(const QString& text);
// Status bar panel 1, e.g. "115200 8 None 1"; an unlisted speed shows nothing.
QString statusParametersText(const serial::LineSettings& settings);

} // namespace terminal
