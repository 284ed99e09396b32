/*
 * Formats numbers in a %g-like notation, but with "E" and a chosen exponent width. toDecimal gets
 * the rounded significant digits and the exponent from snprintf, and FormatGeneral then picks
 * fixed or scientific text and adds the sign. The unit helpers scale the value first and format it
 * with three significant digits.
 */
#include "monitor/ValueFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace monitor {
namespace {

struct Decimal {
    std::string digits; // significant digits without trailing zeros, at least one
    int exponent;       // value = d.ddd x 10^exponent
    bool negative;
};

Decimal toDecimal(double value, int precision) {
    char buf[64];
    // "%.*e" with precision-1 places rounds to precision significant digits: 1234.5 at precision 3
    // gives "1.23e+03", so the digits are "123" and the exponent is 3.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, std::fabs(value));
    Decimal d{"", 0, std::signbit(value)};
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            d.digits += *p;
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Trailing zeros go, but one digit always stays: 1.00e+02 leaves digits "1".
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string fixed(const Decimal& d) {
    std::string out;
    // Negative exponent: zeros follow "0.", e.g. digits "15" with exponent -3 give "0.0015".
    if (d.exponent < 0) {
        out = "0.";
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += d.digits;
    } else {
        const auto intLen = static_cast<std::size_t>(d.exponent) + 1;
        std::string digits = d.digits;
        // Zeros pad an integer part longer than the digits: "12" with exponent 3 gives "1200".
        if (digits.size() < intLen)
            digits.append(intLen - digits.size(), '0');
        out = digits.substr(0, intLen);
        if (digits.size() > intLen) {
            out += '.';
            out += digits.substr(intLen);
        }
    }
    return out;
}

std::string scientific(const Decimal& d, int exponentDigits) {
    std::string out = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    const std::string e = std::to_string(std::abs(d.exponent));
    out += 'E';
    out += d.exponent < 0 ? '-' : '+';
    // The exponent is zero-padded to exponentDigits: 6 with width 2 gives "E+06", and with width 0
    // gives "E+6".
    if (static_cast<int>(e.size()) < exponentDigits)
        out.append(static_cast<std::size_t>(exponentDigits) - e.size(), '0');
    return out + e;
}

std::string general3(double v, int exponentDigits = 2) {
    return FormatGeneral(v, 3, exponentDigits);
}

// Kilo-ohms on the scale chosen by `magnitude`.
std::string resistanceScaled(double r, double magnitude) {
    // magnitude picks the unit, but r itself is scaled, so FormatDifference chooses by the
    // absolute value and keeps the sign; 0.5 kOhm gives "500 Ом ".
    if (magnitude < 1)
        return general3(r * 1000) + " Ом ";
    if (magnitude < 1000)
        return general3(r) + " кОм ";
    if (magnitude < 1000000)
        return general3(r * 0.001) + " МОм ";
    return general3(r * 0.000001) + " ГОм ";
}

std::string thousands(std::int32_t v, const char* small, const char* large) {
    // From 1000 up the value is divided by 1000 with two exponent digits, so 1500 nF gives "1.5
    // мкФ ".
    if (v >= 1000)
        return general3(v * 0.001, 2) + large;
    return general3(v, 0) + small;
}

} // namespace

std::string FormatGeneral(double value, int precision, int exponentDigits) {
    // Zero (negative zero included), infinities and NaN all give "0".
    if (value == 0 || !std::isfinite(value))
        return "0";
    const Decimal d = toDecimal(value, precision);
    // With precision 3, 0.0001 (exponent -4) stays "0.0001", 0.00001 becomes "1E-05", and 1234
    // becomes "1.23E+03".
    const std::string body = d.exponent >= -4 && d.exponent < precision ? fixed(d) : scientific(d, exponentDigits);
    if (!d.negative)
        return body;
    std::string signedBody(1, '-');
    return signedBody + body;
}

std::string FormatResistance(float kOhm) {
    return resistanceScaled(kOhm, kOhm);
}

std::string FormatDifference(float kOhm) {
    return resistanceScaled(kOhm, std::fabs(kOhm));
}

std::string FormatVoltage(float volts) {
    return general3(volts) + " В ";
}

std::string FormatCapacitance(std::int32_t nF) {
    return thousands(nF, " нФ ", " мкФ ");
}

std::string FormatLineCapacitance(std::int32_t nF) {
    return thousands(nF, " нФ/км ", " мкФ/км ");
}

std::string FormatAsymmetry(std::int32_t percent) {
    // Fixed format with precision 3: more than three integer digits go scientific.
    if (std::abs(static_cast<std::int64_t>(percent)) >= 1000)
        return general3(percent) + " % ";
    return std::to_string(percent) + " % ";
}

std::string FormatBreakDistance(std::int32_t m) {
    return thousands(m, " м ", " км ");
}

} // namespace monitor
