/*
 * Encodes and decodes SMS TPDUs: SMS-DELIVER both ways, SMS-SUBMIT inbound only, plus the service
 * centre field. userDataFor turns text into user data, in GSM 7-bit when every character fits and
 * in UCS2 otherwise, and splits it into concatenated parts when it is too long. Decoding reads
 * through Reader, which flags any read past the end, so one good() check covers a run of fields.
 */
#include "SmsPdu.h"

#include "TextCodec.h"

#include <algorithm>
#include <cstdio>

namespace modemsim {

namespace {

// Single-message limits: 160 septets in GSM 7-bit, 140 octets otherwise; alphanumeric addresses
// keep at most 11 characters.
constexpr std::size_t MaxSeptets = 160;
constexpr std::size_t MaxOctets = 140;
constexpr std::size_t MaxAlphanumeric = 11;

// Concatenation header with an 8-bit reference: UDHL, IEI 00, length 3, ref, total, sequence.
constexpr std::size_t ConcatHeaderOctets = 6;

bool isDialDigit(char c) {
    return (c >= '0' && c <= '9') || c == '*' || c == '#';
}

// '*' and '#' take the semi-octet values 0xA and 0xB, and digits take their own value.
int semiOctet(char c) {
    return c == '*' ? 0xa : c == '#' ? 0xb : c - '0';
}

char digitOf(int nibble) {
    static constexpr char digits[] = "0123456789*#abc";
    // Nibbles 0..14 map to characters, with 0xC..0xE as 'a'..'c'. The filler F gives '\0', which
    // unpackDigits drops.
    return nibble < 15 ? digits[nibble] : '\0';
}

// Digits two to an octet, the first in the low half; an odd count ends with F.
Octets packDigits(std::string_view digits) {
    // Example: "12345" packs to 0x21 0x43 0xF5.
    Octets out;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        int lo = semiOctet(digits[i]);
        int hi = i + 1 < digits.size() ? semiOctet(digits[i + 1]) : 0xf;
        out.push_back(static_cast<std::uint8_t>(hi << 4 | lo));
    }
    return out;
}

std::string unpackDigits(const Octets& octets, std::size_t offset, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        // Callers must supply (count + 1) / 2 octets from offset, as decodeAddress does through
        // take.
        std::uint8_t o = octets[offset + i / 2];
        char c = digitOf(i % 2 == 0 ? o & 0xf : o >> 4);
        if (c)
            out += c;
    }
    return out;
}

std::uint8_t swappedBcd(int value) {
    // Only two decimal digits survive: 25 becomes 0x52, and fromSwappedBcd(0x52) gives 25.
    return static_cast<std::uint8_t>((value % 10) << 4 | (value / 10) % 10);
}

int fromSwappedBcd(std::uint8_t o) {
    return (o & 0xf) * 10 + (o >> 4);
}

// Reads bytes in order; every read past the end turns the reader bad.
class Reader {
  public:
    explicit Reader(const Octets& octets) : octets_(octets) {}
    std::uint8_t byte() {
        if (at_ >= octets_.size()) {
            bad_ = true;
            return 0;
        }
        return octets_[at_++];
    }
    Octets take(std::size_t n) {
        if (at_ + n > octets_.size()) {
            bad_ = true;
            // An overlong take also moves to the end, so every later read fails too and left() is
            // 0.
            at_ = octets_.size();
            return {};
        }
        Octets out(octets_.begin() + static_cast<std::ptrdiff_t>(at_),
                   octets_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return out;
    }
    std::size_t left() const { return octets_.size() - at_; }
    bool good() const { return !bad_; }

  private:
    const Octets& octets_;
    std::size_t at_ = 0;
    bool bad_ = false;
};

Octets encodeAddress(const Address& address) {
    Octets out;
    if (address.type == toa::Alphanumeric) {
        Septets septets = toGsmSeptets(fromUtf8(address.text)).value_or(Septets{});
        Octets packed = packSeptets(septets);
        // The length counts semi-octets of the packed septets: 5 characters are 35 bits, and (35 +
        // 3) / 4 = 9. Text that GSM 7-bit cannot encode becomes an empty address.
        out.push_back(static_cast<std::uint8_t>((septets.size() * 7 + 3) / 4));
        out.push_back(address.type);
        out.insert(out.end(), packed.begin(), packed.end());
        return out;
    }
    std::string digits = address.text.starts_with('+') ? address.text.substr(1) : address.text;
    Octets packed = packDigits(digits);
    // A leading '+' is dropped, and the length is the number of digits, not octets: "+4912" gives
    // 4, then 0x94 0x21.
    out.push_back(static_cast<std::uint8_t>(digits.size()));
    out.push_back(address.type);
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

Address decodeAddress(Reader& in) {
    std::size_t length = in.byte();
    Address address;
    address.type = in.byte();
    Octets octets = in.take((length + 1) / 2);
    if (!in.good())
        return address;
    // Type bits 0x50 mean alphanumeric, and 9 semi-octets give 36 / 7 = 5 septets. Bits 0x10 put a
    // '+' in front of the digits.
    if ((address.type & 0x70) == 0x50) {
        auto septets = unpackSeptets(octets, length * 4 / 7);
        address.text = septets ? toUtf8(fromGsmSeptets(*septets)) : std::string();
    } else {
        address.text = ((address.type & 0x70) == 0x10 ? "+" : "") + unpackDigits(octets, 0, length);
    }
    return address;
}

std::size_t userDataOctets(const UserData& data) {
    // GSM 7-bit lengths count septets, so 160 septets take (1120 + 7) / 8 = 140 octets.
    return alphabetOf(data.dcs) == Alphabet::Gsm7 ? (data.length * 7 + 7) / 8 : data.length;
}

bool readUserData(Reader& in, std::uint8_t firstOctet, std::uint8_t dcs, UserData& data) {
    data.dcs = dcs;
    data.hasHeader = (firstOctet & 0x40) != 0;
    data.length = in.byte();
    bool seven = alphabetOf(dcs) == Alphabet::Gsm7;
    // The remaining bytes must match the declared length exactly; a trailing or missing octet
    // rejects the TPDU.
    if (!in.good() || data.length > (seven ? MaxSeptets : MaxOctets) || in.left() != userDataOctets(data))
        return false;
    data.octets = in.take(in.left());
    // With a header, its length octet plus the octet itself must fit inside the user data.
    return !data.hasHeader || (!data.octets.empty() && data.octets[0] + 1u <= data.octets.size());
}

UserData concatenatedPart(std::uint8_t dcs, std::uint8_t reference, std::size_t total, std::size_t sequence) {
    UserData part;
    part.dcs = dcs;
    part.hasHeader = true;
    part.octets = {0x05, 0x00, 0x03, reference, static_cast<std::uint8_t>(total), static_cast<std::uint8_t>(sequence)};
    return part;
}

std::vector<UserData> sevenBitData(const Septets& septets, std::uint8_t reference) {
    if (septets.size() <= MaxSeptets)
        return {UserData{0x00, false, static_cast<std::uint8_t>(septets.size()), packSeptets(septets)}};
    // A part holds 153 septets after the header; an escape is never parted from its code.
    std::vector<Septets> chunks;
    // Example: 200 septets give parts of 153 and 47. A part that would end on the escape septet
    // 0x1B ends one septet earlier, so the escape opens the next part.
    for (std::size_t i = 0; i < septets.size();) {
        std::size_t n = std::min<std::size_t>(153, septets.size() - i);
        if (i + n < septets.size() && septets[i + n - 1] == 0x1b)
            --n;
        chunks.emplace_back(septets.begin() + static_cast<std::ptrdiff_t>(i),
                            septets.begin() + static_cast<std::ptrdiff_t>(i + n));
        i += n;
    }
    std::vector<UserData> parts;
    for (std::size_t k = 0; k < chunks.size(); ++k) {
        UserData part = concatenatedPart(0x00, reference, chunks.size(), k + 1);
        Octets packed = packSeptets(chunks[k], 1); // the 48 header bits end one short of a septet
        part.octets.insert(part.octets.end(), packed.begin(), packed.end());
        // The six header octets are 48 bits, counted as 7 septets, so the length adds 7 to the
        // text septets.
        part.length = static_cast<std::uint8_t>(7 + chunks[k].size());
        parts.push_back(std::move(part));
    }
    return parts;
}

std::vector<UserData> ucs2Data(std::u32string_view text, std::uint8_t reference) {
    // Up to 70 characters fit in one message without splitting.
    if (text.size() <= MaxOctets / 2) {
        Octets octets = toUcs2(text);
        return {UserData{0x08, false, static_cast<std::uint8_t>(octets.size()), octets}};
    }
    // (140 - 6) / 2 = 67 characters fit in a part, so 100 characters give parts of 67 and 33.
    constexpr std::size_t perPart = (MaxOctets - ConcatHeaderOctets) / 2;
    const std::size_t total = (text.size() + perPart - 1) / perPart;
    std::vector<UserData> parts;
    for (std::size_t k = 0; k < total; ++k) {
        UserData part = concatenatedPart(0x08, reference, total, k + 1);
        Octets octets = toUcs2(text.substr(k * perPart, perPart));
        part.octets.insert(part.octets.end(), octets.begin(), octets.end());
        part.length = static_cast<std::uint8_t>(part.octets.size());
        parts.push_back(std::move(part));
    }
    return parts;
}

} // namespace

Address addressFor(std::string_view name) {
    std::string_view digits = name.starts_with('+') ? name.substr(1) : name;
    // A dial string of 1 to 20 digits, '*' or '#', after an optional '+', stays a number; the '+'
    // makes it international.
    if (!digits.empty() && digits.size() <= 20 && std::all_of(digits.begin(), digits.end(), isDialDigit))
        return {std::string(name), name.starts_with('+') ? toa::International : toa::Unknown};
    // Anything else becomes alphanumeric, keeping only characters that GSM 7-bit can encode, up to
    // 11.
    std::u32string text;
    for (char32_t c : fromUtf8(name))
        if (text.size() < MaxAlphanumeric && toGsmSeptets(std::u32string(1, c)))
            text += c;
    return {toUtf8(text), toa::Alphanumeric};
}

TimeStamp localTimeStamp(std::time_t when) {
    std::tm tm{};
    ::localtime_r(&when, &tm);
    // The year has two digits, and a leap second 60 is clamped to 59. The zone is in quarter
    // hours, so an offset of 3600 s gives 4.
    return {tm.tm_year % 100,
            tm.tm_mon + 1,
            tm.tm_mday,
            tm.tm_hour,
            tm.tm_min,
            std::min(tm.tm_sec, 59),
            static_cast<int>(tm.tm_gmtoff / 900)};
}

std::string textModeTime(const TimeStamp& s) {
    char buf[32];
    // The format is yy/MM/dd,hh:mm:ss, then a sign and the zone in quarter hours.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d,%02d:%02d:%02d%c%02d", s.year, s.month, s.day, s.hour, s.minute,
                  s.second, s.zoneQuarters < 0 ? '-' : '+', std::abs(s.zoneQuarters));
    return buf;
}

Alphabet alphabetOf(std::uint8_t dcs) {
    switch (dcs >> 4) {
    case 0x0:
    case 0x1:
    case 0x4:
    case 0x5:
        // Bits 2 and 3 choose the alphabet in these groups: 0x08 gives UCS2, 0x04 eight-bit, and
        // 0x00 or 0x0C GSM 7-bit. Groups not listed fall back to GSM 7-bit.
        return (dcs & 0x0c) == 0x08 ? Alphabet::Ucs2 : (dcs & 0x0c) == 0x04 ? Alphabet::Eight : Alphabet::Gsm7;
    case 0xe:
        return Alphabet::Ucs2;
    case 0xf:
        return (dcs & 0x04) ? Alphabet::Eight : Alphabet::Gsm7;
    default:
        return Alphabet::Gsm7;
    }
}

std::vector<UserData> userDataFor(std::u32string_view text, std::uint8_t reference) {
    // A single character without a septet sends the whole text as UCS2.
    if (auto septets = toGsmSeptets(text))
        return sevenBitData(*septets, reference);
    return ucs2Data(text, reference);
}

std::optional<std::u32string> textOf(const UserData& data) {
    std::size_t headerOctets = data.hasHeader && !data.octets.empty() ? data.octets[0] + 1u : 0;
    if (headerOctets > data.octets.size())
        return std::nullopt;
    switch (alphabetOf(data.dcs)) {
    case Alphabet::Gsm7: {
        std::size_t headerBits = headerOctets * 8;
        // The header is skipped in whole septets, rounding up: a 6-octet header is 48 bits, or 7
        // septets, so a length of 160 leaves 153 text septets starting at bit 49.
        std::size_t headerSeptets = (headerBits + 6) / 7;
        if (data.length < headerSeptets)
            return std::nullopt;
        auto septets =
            unpackSeptets(data.octets, data.length - headerSeptets, static_cast<unsigned>(headerSeptets * 7));
        if (!septets)
            return std::nullopt;
        return fromGsmSeptets(*septets);
    }
    case Alphabet::Ucs2:
        return fromUcs2(Octets(data.octets.begin() + static_cast<std::ptrdiff_t>(headerOctets), data.octets.end()));
    case Alphabet::Eight:
        break;
    }
    std::u32string out;
    // Eight-bit data maps each octet to the code point of the same value.
    for (std::size_t i = headerOctets; i < data.octets.size(); ++i)
        out += static_cast<char32_t>(data.octets[i]);
    return out;
}

Octets encodeDeliver(const Deliver& m) {
    // TP-MTI 00 (deliver); TP-MMS is set when no more messages wait.
    std::uint8_t first = static_cast<std::uint8_t>((m.moreMessages ? 0 : 0x04) | (m.statusReport ? 0x20 : 0) |
                                                   (m.data.hasHeader ? 0x40 : 0));
    Octets out{first};
    Octets address = encodeAddress(m.originator);
    out.insert(out.end(), address.begin(), address.end());
    out.push_back(m.pid);
    out.push_back(m.data.dcs);
    const TimeStamp& t = m.serviceCentreTime;
    for (int v : {t.year, t.month, t.day, t.hour, t.minute, t.second})
        out.push_back(swappedBcd(v));
    int quarters = std::abs(t.zoneQuarters);
    // The zone's sign is bit 3 of the swapped octet: -8 quarters gives 0x80 | 0x08 = 0x88, and
    // decodeDeliver masks it with 0xF7 before reading 8 back.
    out.push_back(static_cast<std::uint8_t>(swappedBcd(quarters) | (t.zoneQuarters < 0 ? 0x08 : 0)));
    out.push_back(m.data.length);
    out.insert(out.end(), m.data.octets.begin(), m.data.octets.end());
    return out;
}

std::optional<Deliver> decodeDeliver(const Octets& tpdu) {
    Reader in(tpdu);
    Deliver m;
    std::uint8_t first = in.byte();
    // Only message type 00 decodes, and other types give nothing.
    if ((first & 0x03) != 0x00)
        return std::nullopt;
    m.moreMessages = (first & 0x04) == 0;
    m.statusReport = (first & 0x20) != 0;
    m.originator = decodeAddress(in);
    m.pid = in.byte();
    std::uint8_t dcs = in.byte();
    Octets stamp = in.take(7);
    // One check covers the first octet, address, PID, DCS and time stamp, because Reader stays bad
    // after any overrun.
    if (!in.good())
        return std::nullopt;
    TimeStamp& t = m.serviceCentreTime;
    t = {fromSwappedBcd(stamp[0]),
         fromSwappedBcd(stamp[1]),
         fromSwappedBcd(stamp[2]),
         fromSwappedBcd(stamp[3]),
         fromSwappedBcd(stamp[4]),
         fromSwappedBcd(stamp[5]),
         fromSwappedBcd(stamp[6] & 0xf7) * ((stamp[6] & 0x08) ? -1 : 1)};
    if (!readUserData(in, first, dcs, m.data))
        return std::nullopt;
    return m;
}

std::optional<Submit> decodeSubmit(const Octets& tpdu) {
    Reader in(tpdu);
    Submit m;
    std::uint8_t first = in.byte();
    if ((first & 0x03) != 0x01)
        return std::nullopt;
    m.statusReportRequest = (first & 0x20) != 0;
    m.reference = in.byte();
    m.destination = decodeAddress(in);
    m.pid = in.byte();
    std::uint8_t dcs = in.byte();
    switch ((first >> 3) & 0x03) { // the validity period: none, enhanced, relative, absolute
    case 1:
    case 3:
        // The period is skipped, not kept: 7 octets for the enhanced and absolute forms, 1 for
        // relative.
        in.take(7);
        break;
    case 2:
        in.byte();
        break;
    default:
        break;
    }
    if (!in.good() || m.destination.text.empty() || !readUserData(in, first, dcs, m.data))
        return std::nullopt;
    return m;
}

Octets smscField(const std::string& number) {
    if (number.empty())
        return {0x00};
    Address address = addressFor(number);
    Octets encoded = encodeAddress(address);
    // The service centre field counts octets (type and digits), not digits.
    encoded[0] = static_cast<std::uint8_t>(encoded.size() - 1);
    return encoded;
}

std::optional<std::size_t> smscFieldLength(const Octets& pdu) {
    // The field's total size, including its length octet; nothing when the PDU is shorter than the
    // field claims.
    if (pdu.empty() || pdu[0] + 1u > pdu.size())
        return std::nullopt;
    return pdu[0] + 1u;
}

} // namespace modemsim
