// Texts of the measured values: 3 significant digits, "." as decimal point, trailing zeros
// removed, scientific notation where the value needs it. Results are UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace monitor {

// General format: fixed notation for decimal exponents -4 to precision-1, otherwise
// "1.23E+06" with at least `exponentDigits` exponent digits.
std::string FormatGeneral(double value, int precision, int exponentDigits);

std::string FormatResistance(float kOhm);           // " Ом ", " кОм ", " МОм ", " ГОм "
std::string FormatDifference(float kOhm);           // the scale of the absolute value, sign kept
std::string FormatVoltage(float volts);             // " В "
std::string FormatCapacitance(std::int32_t nF);     // " нФ ", " мкФ "
std::string FormatLineCapacitance(std::int32_t nF); // " нФ/км ", " мкФ/км "
std::string FormatAsymmetry(std::int32_t percent);  // " % "
std::string FormatBreakDistance(std::int32_t m);    // " м ", " км "

} // namespace monitor
