/*
 * Turns the seven-octet SMS time stamps and the validity period encodings into checked Timestamps
 * or Russian text. Every date octet goes through swappedBcd, which rejects non-decimal digits.
 * When decoding fails, the text functions fall back to showing the octets in hex.
 */
#include "analyser/decode/SmsTime.h"

#include "analyser/decode/Plural.h"

#include <cstdio>

namespace analyser::decode {
namespace {

// A swapped BCD octet: the low semi-octet is the tens.
std::optional<int> swappedBcd(std::uint8_t o) {
    // Example: 0x21 gives tens 1 and units 2, so 12.
    const int tens = o & 0x0F;
    const int units = o >> 4;
    if (tens > 9 || units > 9)
        return std::nullopt;
    return tens * 10 + units;
}

std::string hexOctets(std::span<const std::uint8_t> octets) {
    std::string out;
    char buf[4];
    for (const std::uint8_t o : octets) {
        std::snprintf(buf, sizeof buf, "%02X", o);
        out += buf;
    }
    return out;
}

std::string minutesText(int minutes) {
    // Hours first, then any remaining minutes: 90 gives one hour and 30 minutes, and under an hour
    // only minutes are named.
    const int h = minutes / 60;
    const int m = minutes % 60;
    if (h == 0)
        return countText(m, "минута", "минуты", "минут");
    std::string out = countText(h, "час", "часа", "часов");
    if (m)
        out += " " + countText(m, "минута", "минуты", "минут");
    return out;
}

} // namespace

std::optional<Timestamp> smsTimestamp(std::span<const std::uint8_t, 7> o) {
    std::optional<int> fields[6];
    for (std::size_t i = 0; i < 6; ++i) {
        fields[i] = swappedBcd(o[i]);
        if (!fields[i])
            return std::nullopt;
    }
    // Bit 3 of the zone octet is the sign, so only three bits of the tens digit count. 0x80 gives
    // 0*10 + 8 = 8 quarters, two hours ahead; 0x88 gives the same two hours behind.
    const int zoneTens = o[6] & 0x07;
    const int zoneUnits = o[6] >> 4;
    if (zoneUnits > 9)
        return std::nullopt;
    const int quarters = zoneTens * 10 + zoneUnits;
    // The year has only two digits and is read as 2000 plus them; isValid then rejects impossible
    // values such as month 13.
    Timestamp t{2000 + *fields[0],
                *fields[1],
                *fields[2],
                *fields[3],
                *fields[4],
                *fields[5],
                (o[6] & 0x08) ? -quarters : quarters};
    if (!isValid(t))
        return std::nullopt;
    return t;
}

std::string relativeValidityText(std::uint8_t vp) {
    // Four ranges: 0–143 in five-minute steps (11 gives 60 minutes), 144–167 in half hours past
    // twelve hours (167 gives 24 hours), 168–196 in days (168 is 2), and above that in weeks (197
    // is 5, 255 is 63).
    if (vp <= 143)
        return minutesText((vp + 1) * 5);
    if (vp <= 167)
        return minutesText(12 * 60 + (vp - 143) * 30);
    if (vp <= 196)
        return countText(vp - 166, "день", "дня", "дней");
    return countText(vp - 192, "неделя", "недели", "недель");
}

std::string enhancedValidityText(std::span<const std::uint8_t, 7> o) {
    const std::uint8_t indicator = o[0];
    std::string out;
    // The low three bits of the first octet choose the format; bit 6 asks for a single delivery
    // attempt.
    switch (indicator & 0x07) {
    case 0:
        out = "срок не указан";
        break;
    case 1:
        out = relativeValidityText(o[1]);
        break;
    case 2:
        out = countText(o[1], "секунда", "секунды", "секунд");
        break;
    case 3: {
        const auto h = swappedBcd(o[1]);
        const auto m = swappedBcd(o[2]);
        const auto s = swappedBcd(o[3]);
        if (h && m && s) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", *h, *m, *s);
            out = buf;
        } else {
            out = "неверное время (" + hexOctets(o) + ")";
        }
        break;
    }
    default:
        out = "зарезервированный формат (" + hexOctets(o) + ")";
        break;
    }
    if (indicator & 0x40)
        out += ", одна попытка доставки";
    return out;
}

std::string timestampText(std::span<const std::uint8_t, 7> octets) {
    if (const auto t = smsTimestamp(octets))
        return formatTimestamp(*t);
    return "неверное время (" + hexOctets(octets) + ")";
}

} // namespace analyser::decode
