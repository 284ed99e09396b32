/*
 * Removes every byte outside ReceiveAlphabet using a 256-entry table built at compile time;
 * FilterReceived wraps FilterReceivedInto, which writes over a grown buffer and then shrinks it.
 */
#include "monitor/ReceiveFilter.h"

#include <array>

namespace monitor {
namespace {

constexpr std::array<bool, 256> makeKeepTable() {
    std::array<bool, 256> keep{};
    for (char c : ReceiveAlphabet)
        keep[static_cast<unsigned char>(c)] = true;
    return keep;
}

constexpr std::array<bool, 256> Keep = makeKeepTable();

} // namespace

void FilterReceivedInto(std::string_view raw, std::string& out) {
    const std::size_t base = out.size();
    out.resize(base + raw.size());
    char* dst = out.data() + base;
    for (char c : raw) {
        *dst = c;
        // Each byte is written, but the cursor moves on only when the table keeps it, so a dropped
        // byte is overwritten next: "A\nB" writes A, then \n at slot 1, then B over it.
        dst += Keep[static_cast<unsigned char>(c)];
    }
    // Cuts off the slack left by dropped bytes.
    out.resize(static_cast<std::size_t>(dst - out.data()));
}

std::string FilterReceived(std::string_view raw) {
    std::string out;
    FilterReceivedInto(raw, out);
    return out;
}

} // namespace monitor
