/*
 * Answers USSD strings from a fixed set and formats the replies as +CUSD lines. request keeps one
 * flag, inMenu_, which "*111#" sets so that the very next request is read as a menu choice; any
 * choice closes the menu again. ussdLine encodes the reply text according to its dcs.
 */
#include "UssdService.h"

#include "GsmAlphabet.h"
#include "TextCodec.h"

namespace modemsim {

namespace {

constexpr int Ucs2Dcs = 72;
constexpr int GsmDcs = 15;

UssdService::Reply balance() {
    return {0, U"Баланс: 123,45 р.", Ucs2Dcs};
}

} // namespace

UssdService::Reply UssdService::request(std::u32string_view text) {
    // While the menu is open, every request is taken as a choice, so "*100#" sent here gets the
    // invalid-choice answer instead of the balance.
    if (inMenu_) {
        inMenu_ = false;
        if (text == U"1")
            return balance();
        if (text == U"2")
            return {0, U"Тариф: Базовый", Ucs2Dcs};
        return {0, U"Неверный выбор", Ucs2Dcs};
    }
    if (text == U"*100#")
        return balance();
    if (text == U"*102#")
        return {0, U"Balance: 123.45 RUB", GsmDcs};
    if (text == U"*111#") {
        inMenu_ = true;
        return {1, U"1 Баланс\n2 Тариф", Ucs2Dcs};
    }
    return {4, {}, GsmDcs};
}

std::string ussdLine(const UssdService::Reply& reply) {
    std::string line = "+CUSD: " + std::to_string(reply.status);
    if (reply.text.empty())
        return line;
    // Any dcs other than 72 is packed as GSM 7-bit. Text that toGsmSeptets cannot convert packs as
    // no septets, which leaves an empty quoted string.
    Octets octets = reply.dcs == Ucs2Dcs ? toUcs2(reply.text) : packUssd(toGsmSeptets(reply.text).value_or(Septets{}));
    return line + ",\"" + toHex(octets) + "\"," + std::to_string(reply.dcs);
}

} // namespace modemsim
