/*
 * Derives the revision string from a firmware image. An embedded "REV:" marker is preferred, and a
 * size-and-checksum description is the fallback.
 */
#include "FirmwareRevision.h"

#include <cstdio>

namespace modemsim {

namespace {
constexpr std::size_t MaxRevision = 40;
} // namespace

std::string revisionOf(const std::string& image) {
    if (auto at = image.find("REV:"); at != std::string::npos) {
        std::string revision;
        // Only the first "REV:" counts. If a blank or non-printable byte follows it straight away,
        // the revision is empty and the checksum path runs.
        for (std::size_t i = at + 4; i < image.size() && revision.size() < MaxRevision; ++i) {
            auto c = static_cast<unsigned char>(image[i]);
            if (c <= 0x20 || c >= 0x7f)
                break;
            revision += static_cast<char>(c);
        }
        if (!revision.empty())
            return revision;
    }
    unsigned sum = 0;
    for (char c : image)
        sum = (sum + static_cast<unsigned char>(c)) & 0xffff;
    char buf[64];
    std::snprintf(buf, sizeof buf, "image %zu bytes sum %04X", image.size(), sum);
    return buf;
}

} // namespace modemsim
