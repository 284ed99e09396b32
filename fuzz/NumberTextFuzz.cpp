// ZELview's readers of the device's number texts (values, the GSM level, command arguments),
// each compared with a plain rule: an integer is an optional sign and decimal digits within
// 32 bits, nothing else; a real is an optional sign, digits with an optional fraction and an
// optional exponent, within single precision; a leading integer reads blanks, a sign and
// digits and saturates.
#include "fuzz/FuzzSupport.h"
#include "monitor/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

using monitor::LeadingInteger;
using monitor::ParseInteger;
using monitor::ParseReal;

bool digit(char c) {
    return c >= '0' && c <= '9';
}

std::optional<std::int32_t> referenceInteger(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        if (!digit(t[i]))
            return std::nullopt;
        value = value * 10 + (t[i] - '0');
        if (value > std::int64_t(1) << 32)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool realGrammar(std::string_view t) {
    std::size_t i = 0, digits = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    for (; i < t.size() && digit(t[i]); ++i)
        ++digits;
    if (i < t.size() && t[i] == '.')
        for (++i; i < t.size() && digit(t[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            ++i;
        const std::size_t from = i;
        for (; i < t.size() && digit(t[i]); ++i) {
        }
        if (i == from)
            return false;
    }
    return i == t.size();
}

std::int32_t referenceLeading(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negative = t[i++] == '-';
    std::int64_t value = 0;
    for (; i < t.size() && digit(t[i]); ++i)
        value = std::min<std::int64_t>(value * 10 + (t[i] - '0'), std::int64_t(1) << 32);
    value = negative ? -value : value;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    FUZZ_CHECK(ParseInteger(text) == referenceInteger(text));
    FUZZ_CHECK(LeadingInteger(text) == referenceLeading(text));

    const std::optional<float> real = ParseReal(text);
    if (!realGrammar(text)) {
        FUZZ_CHECK(!real);
    } else {
        const std::string copy(text); // strtod needs the terminating zero
        errno = 0;
        const double wide = std::strtod(copy.c_str(), nullptr);
        if (errno == ERANGE && wide != 0 && std::fabs(wide) < 1) // an underflow: either answer will do
            return 0;
        if (errno == ERANGE && wide == 0)
            return 0;
        const bool fits = std::isfinite(wide) && std::fabs(wide) <= std::numeric_limits<float>::max();
        FUZZ_CHECK(real.has_value() == fits);
        if (real)
            FUZZ_CHECK(*real == static_cast<float>(wide));
    }

    const std::string_view trimmed = monitor::Trimmed(text);
    FUZZ_CHECK(trimmed.empty() || (trimmed.front() != ' ' && trimmed.back() != ' '));
    FUZZ_CHECK(text.find(trimmed) != std::string_view::npos);
    return 0;
}
