// Time fields of SMS PDUs: the service centre time stamp and discharge time (seven octets of
// swapped BCD: year, month, day, hour, minute, second, zone; the zone in quarters of an hour,
// bit 3 of its octet the sign) and the validity period of an SMS-SUBMIT in its three formats.
#pragma once

#include "analyser/decode/Clock.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace analyser::decode {

// nullopt when an octet is not BCD or a field is out of range.
std::optional<Timestamp> smsTimestamp(std::span<const std::uint8_t, 7> octets);
// "5 минут" ... "63 недели" for the one-octet relative period.
std::string relativeValidityText(std::uint8_t vp);
// The seven octets of the enhanced format.
std::string enhancedValidityText(std::span<const std::uint8_t, 7> octets);
// The seven octets of any time stamp as text, "неверное время (…hex…)" when they do not decode.
std::string timestampText(std::span<const std::uint8_t, 7> octets);

} // namespace analyser::decode
