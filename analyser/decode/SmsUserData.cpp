/*
 * Splits the user data of an SMS into its header elements and its text. decodeUserData first trims
 * the octets to what TP-UDL needs and hands the header to readHeader. readHeader records every
 * element and pulls out the concatenation and port values. The rest is then decoded as GSM 7-bit,
 * as UCS2, or shown as hex. describeHeader later reads the resulting UserData to name each element
 * in Russian.
 */
#include "analyser/decode/SmsUserData.h"

#include "analyser/decode/Gsm7.h"
#include "analyser/decode/Ucs2.h"
#include "analyser/decode/Utf8.h"

#include <cstdio>

namespace analyser::decode {
namespace {

constexpr std::uint8_t Concat8 = 0x00;
constexpr std::uint8_t Ports8 = 0x04;
constexpr std::uint8_t Ports16 = 0x05;
constexpr std::uint8_t Concat16 = 0x08;
constexpr std::uint8_t SingleShift = 0x24;
constexpr std::uint8_t LockingShift = 0x25;

void readHeader(std::span<const std::uint8_t> header, UserData& u) {
    std::size_t i = 0;
    // Each element is an id, a length and the data. A length running past the header stops the
    // walk with badHeader, and a single octet left over at the end also sets it.
    while (i + 2 <= header.size()) {
        HeaderElement e;
        e.id = header[i];
        const std::size_t length = header[i + 1];
        if (i + 2 + length > header.size()) {
            u.badHeader = true;
            return;
        }
        e.data.assign(header.begin() + static_cast<std::ptrdiff_t>(i + 2),
                      header.begin() + static_cast<std::ptrdiff_t>(i + 2 + length));
        i += 2 + length;
        const auto& d = e.data;
        // Only elements of the expected size fill the concatenation or port values, and a later
        // such element overwrites an earlier one; every element is kept in header either way.
        if (e.id == Concat8 && d.size() == 3)
            u.concatenation = Concatenation{d[0], d[1], d[2], false};
        else if (e.id == Concat16 && d.size() == 4)
            u.concatenation = Concatenation{d[0] << 8 | d[1], d[2], d[3], true};
        else if (e.id == Ports8 && d.size() == 2) {
            u.destinationPort = d[0];
            u.originatorPort = d[1];
        } else if (e.id == Ports16 && d.size() == 4) {
            u.destinationPort = d[0] << 8 | d[1];
            u.originatorPort = d[2] << 8 | d[3];
        }
        u.header.push_back(std::move(e));
    }
    if (i != header.size())
        u.badHeader = true;
}

std::string hexText(std::span<const std::uint8_t> octets) {
    std::string out;
    char buf[4];
    for (const std::uint8_t o : octets) {
        std::snprintf(buf, sizeof buf, "%02X", o);
        out += buf;
    }
    return out;
}

} // namespace

UserData decodeUserData(std::span<const std::uint8_t> ud, std::size_t udl, bool hasHeader, const DataCoding& coding) {
    UserData u;
    const bool septets = coding.alphabet == Alphabet::Gsm7 && !coding.compressed;
    // 7-bit counts septets, so 160 septets need (160*7 + 7)/8 = 140 octets. Fewer octets than
    // needed marks truncation, and everything present is still decoded; extra octets are cut off.
    const std::size_t needed = septets ? (udl * 7 + 7) / 8 : udl;
    if (ud.size() < needed)
        u.truncated = true;
    else
        ud = ud.first(needed);

    std::size_t headerOctets = 0;
    if (hasHeader && !ud.empty()) {
        // The first octet is the header length, not counting itself; a length past the data is
        // clamped and flagged.
        headerOctets = std::size_t{ud[0]} + 1;
        if (headerOctets > ud.size()) {
            u.badHeader = true;
            headerOctets = ud.size();
        }
        readHeader(ud.subspan(1, headerOctets - 1), u);
    }

    if (septets) {
        // The text starts at the next septet boundary. A 6-octet header (UDHL 5) is 48 bits, so
        // (48 + 6)/7 = 7 septets are skipped, the last of them holding fill bits.
        const std::size_t headerSeptets = (headerOctets * 8 + 6) / 7;
        const auto all = unpackSeptets(ud, udl);
        if (all.size() > headerSeptets)
            u.octets.assign(all.begin() + static_cast<std::ptrdiff_t>(headerSeptets), all.end());
        u.text = gsm7ToUtf8(u.octets);
        return u;
    }
    const auto body = ud.subspan(headerOctets);
    u.octets.assign(body.begin(), body.end());
    // 8-bit and compressed data get no text decoding here, so their octets are shown in hex.
    if (coding.compressed || coding.alphabet == Alphabet::EightBit)
        u.text = hexText(body);
    else
        u.text = ucs2ToUtf8(body);
    return u;
}

std::string describeHeader(const UserData& u) {
    std::string out;
    const auto line = [&out](const std::string& s) { out += (out.empty() ? "" : "\n") + s; };
    for (const HeaderElement& e : u.header) {
        char id[8];
        std::snprintf(id, sizeof id, "%02X", e.id);
        // Concatenation and port lines print the values readHeader kept rather than this element's
        // own data; without those values the element falls through to the generic hex line.
        if ((e.id == Concat8 || e.id == Concat16) && u.concatenation) {
            const Concatenation& c = *u.concatenation;
            line("Часть " + std::to_string(c.sequence) + " из " + std::to_string(c.total) + " (ссылка " +
                 std::to_string(c.reference) + (c.wideReference ? ", 16 бит)" : ")"));
        } else if ((e.id == Ports8 || e.id == Ports16) && u.destinationPort) {
            line("Порт приложения: " + std::to_string(*u.destinationPort) + " (от порта " +
                 std::to_string(*u.originatorPort) + ")");
        } else if (e.id == SingleShift || e.id == LockingShift) {
            // The national language shift elements show their first data octet as the language
            // number, or "?" when the element has no data.
            line(std::string(e.id == SingleShift ? "Национальная таблица (одиночный сдвиг)"
                                                 : "Национальная таблица (постоянный сдвиг)") +
                 ": язык " + (e.data.empty() ? std::string("?") : std::to_string(e.data[0])));
        } else {
            line(std::string("Элемент заголовка ") + id + ": " + hexText(e.data));
        }
    }
    if (u.badHeader)
        line("Заголовок данных повреждён");
    return out;
}

} // namespace analyser::decode
