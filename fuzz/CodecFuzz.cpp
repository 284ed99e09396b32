// The Windows-1251 conversions every file, name and screen text passes through. Checked:
// bytes to UTF-8 and back give the same bytes; the UTF-8 is well formed; any text, valid
// UTF-8 or not, becomes at most one byte per input byte, converts to the same bytes again, and
// comes back unchanged when the code page has all its characters.
#include "fuzz/FuzzSupport.h"
#include "platform/Cp1251Table.h"
#include "transfer/Cp1251Text.h"

namespace {

// Well-formed UTF-8 without surrogates or overlong forms.
bool wellFormed(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            cp = cp << 6 | (d & 0x3F);
        }
        const char32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = transfer::fromCp1251(bytes);
    FUZZ_CHECK(wellFormed(utf8));
    FUZZ_CHECK(transfer::toCp1251(utf8) == bytes);
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        std::uint8_t back = 0;
        FUZZ_CHECK(cp1251::fromUnicode(cp1251::toUnicode(b), back) && back == b);
        FUZZ_CHECK(transfer::cp1251CodePoint(b) == cp1251::toUnicode(b));
    }

    // The same bytes read as UTF-8 typed by the user or taken from a widget.
    const std::string single = transfer::toCp1251(bytes);
    FUZZ_CHECK(single.size() <= bytes.size());
    FUZZ_CHECK(transfer::toCp1251(transfer::fromCp1251(single)) == single);
    // Every character the code page has comes back unchanged.
    if (wellFormed(bytes) && single.find('?') == std::string::npos)
        FUZZ_CHECK(transfer::fromCp1251(single) == bytes);
    return 0;
}
