/*
 * Turns the +CBC fields into one Russian line: the power source from the first field, the charge
 * from the second unless the first says there is no battery, and the optional voltage.
 */
#include "analyser/decode/Battery.h"

#include "analyser/decode/AnswerFields.h"

#include <array>

namespace analyser::decode {

std::string describeBattery(std::string_view text) {
    static constexpr std::array<const char*, 4> Sources = {
        "питание от батареи", "батарея подключена, питание не от неё", "батареи нет", "неисправность питания"};
    const auto fields = splitFields(text);
    const auto bcs = fieldNumber(fields, 0);
    const auto bcl = fieldNumber(fields, 1);
    if (!bcs || !bcl)
        return {};
    std::string out = "Питание: ";
    if (*bcs >= 0 && *bcs < static_cast<long>(Sources.size()))
        out += Sources[static_cast<std::size_t>(*bcs)];
    else
        out += "состояние " + std::to_string(*bcs);
    if (*bcs != 2) {
        if (*bcl == 0)
            out += "; батарея разряжена";
        else if (*bcl > 0 && *bcl <= 100)
            out += "; заряд " + std::to_string(*bcl) + " %";
        else
            out += "; заряд: неверное значение " + std::to_string(*bcl);
    }
    // Millivolts are printed as volts with a comma and three decimals, built digit by digit, so
    // 4005 gives "4,005 В"; zero or a negative value is left out.
    if (const auto mv = fieldNumber(fields, 2); mv && *mv > 0)
        out += "; напряжение " + std::to_string(*mv / 1000) + "," + std::to_string(*mv % 1000 / 100) +
               std::to_string(*mv % 100 / 10) + std::to_string(*mv % 10) + " В";
    return out;
}

} // namespace analyser::decode
