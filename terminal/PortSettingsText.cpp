/*
 * Converts between the port's speed, parity and stop-bit values and the texts shown in the setting
 * lists and in status panel 1. Each conversion has a pair, one to text and one back, and both
 * directions use the same words.
 */
#include "terminal/PortSettingsText.h"

#include <array>

namespace terminal {

namespace {
// The order of this array is the order of the speed list.
constexpr std::array<int, 15> Speeds = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                        19200, 38400, 56000, 57600, 115200, 128000, 256000};
}

QStringList speedItems() {
    QStringList items;
    for (int speed : Speeds)
        items << QString::number(speed);
    return items;
}

bool isListedSpeed(int speed) {
    return std::find(Speeds.begin(), Speeds.end(), speed) != Speeds.end();
}

QString parityText(serial::Parity parity) {
    switch (parity) {
    case serial::Parity::None:
        return QStringLiteral("None");
    case serial::Parity::Odd:
        return QStringLiteral("Odd");
    case serial::Parity::Even:
        return QStringLiteral("Even");
    case serial::Parity::Mark:
        return QStringLiteral("Mark");
    // Space parity has no text, so the status bar leaves it out, and parityFromText never returns
    // it.
    case serial::Parity::Space:
        break;
    }
    return {};
}

std::optional<serial::Parity> parityFromText(const QString& text) {
    if (text == QLatin1String("None"))
        return serial::Parity::None;
    if (text == QLatin1String("Odd"))
        return serial::Parity::Odd;
    if (text == QLatin1String("Even"))
        return serial::Parity::Even;
    if (text == QLatin1String("Mark"))
        return serial::Parity::Mark;
    // Text that is not one of the four words, Space included, gives no value.
    return std::nullopt;
}

QString stopBitsText(serial::StopBits stopBits) {
    switch (stopBits) {
    case serial::StopBits::One:
        return QStringLiteral("1");
    case serial::StopBits::OneAndHalf:
        return QStringLiteral("1,5");
    case serial::StopBits::Two:
        return QStringLiteral("2");
    }
    return {};
}

std::optional<serial::StopBits> stopBitsFromText(const QString& text) {
    if (text == QLatin1String("1"))
        return serial::StopBits::One;
    if (text == QLatin1String("1,5"))
        return serial::StopBits::OneAndHalf;
    if (text == QLatin1String("2"))
        return serial::StopBits::Two;
    return std::nullopt;
}

// Each part is omitted when it is out of range. For example, 9600 baud, 7 data bits, Even parity
// and one and a half stop bits give "9600 7 Even 1,5", while 4 data bits drop the "7" part.
QString statusParametersText(const serial::LineSettings& s) {
    QString text = isListedSpeed(static_cast<int>(s.baudRate)) ? QString::number(s.baudRate) : QString();
    if (s.dataBits >= 5 && s.dataBits <= 8)
        text += QLatin1Char(' ') + QString::number(s.dataBits);
    if (QString parity = parityText(s.parity); !parity.isEmpty())
        text += QLatin1Char(' ') + parity;
    text += QLatin1Char(' ') + stopBitsText(s.stopBits);
    return text;
}

} // namespace terminal
