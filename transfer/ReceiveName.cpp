/*
 * Reduces a name offered by the far end to its last path component, checks it, and builds the
 * names under which a partly received file is kept.
 */
#include "transfer/ReceiveName.h"

#include "transfer/Texts.h"

namespace transfer {
namespace {

// Scans raw UTF-8: C0 and DEL are single bytes, and C1 characters are two-byte sequences starting
// with 0xC2; a 0xC2 that is the last byte is not counted.
bool hasControl(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // U+0080..U+009F are encoded C2 80..C2 9F.
        if (byte == 0xC2 && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return true;
        }
    }
    return false;
}

} // namespace

ReceiveName receiveName(std::string_view offered) {
    // For example, "C:\fw\a.bin" keeps "a.bin"; a name ending in a separator leaves nothing and is
    // refused as empty.
    const std::size_t cut = offered.find_last_of("\\/:");
    const std::string_view name = cut == std::string_view::npos ? offered : offered.substr(cut + 1);
    if (name.empty())
        return {{}, text::NameEmpty};
    if (name == "." || name == "..")
        return {{}, text::NameDots};
    if (hasControl(name))
        return {{}, text::NameControl};
    return {std::string(name), {}};
}

std::string partName(std::string_view name, int number) {
    std::string part(name);
    // Number 0 gives "a.bin.part" and 2 gives "a.bin.2.part"; a negative number is treated like 0.
    if (number > 0)
        part += "." + std::to_string(number);
    return part + ".part";
}

} // namespace transfer
