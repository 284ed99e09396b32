// The named colours the monitor paints with, and their RGB values.
#pragma once

#include <cstdint>

namespace monitor {

enum class Colour { Black, Red, Blue, Green, Lime, Yellow, Aqua, Teal, White, InfoBk, BtnFace };

// 0xRRGGBB
constexpr std::uint32_t rgb(Colour c) {
    switch (c) {
    case Colour::Black:
        return 0x000000;
    case Colour::Red:
        return 0xFF0000;
    case Colour::Blue:
        return 0x0000FF;
    case Colour::Green:
        return 0x008000;
    case Colour::Lime:
        return 0x00FF00;
    case Colour::Yellow:
        return 0xFFFF00;
    case Colour::Aqua:
        return 0x00FFFF;
    case Colour::Teal:
        return 0x008080;
    case Colour::White:
        return 0xFFFFFF;
    case Colour::InfoBk:
        return 0xFFFFE1;
    case Colour::BtnFace:
        return 0xF0F0F0;
    }
    return 0;
}

// A wire that carries the selected connection, and one that is not in use.
inline constexpr Colour WireActiveColour = Colour::Red;
inline constexpr Colour WireIdleColour = Colour::Blue;

} // namespace monitor
