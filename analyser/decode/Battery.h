// "+CBC: <bcs>,<bcl>[,<mV>]": how the modem is powered and the battery's charge in percent. The
// third field is not in the standard; many modules report the supply voltage there in mV.
#pragma once

#include <string>
#include <string_view>

namespace analyser::decode {

std::string describeBattery(std::string_view fields);

} // namespace analyser::decode
