// The wiring diagram and measuring block as plain values: the geometry, colour and visibility
// of every shape and the texts of the captions, starting from the window's design. The
// drawing operations recompute them from DeviceState; the window only applies them.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "monitor/Colour.h"

namespace monitor {

// A rectangle (or circle) in its parent's coordinates.
struct Shape {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    Colour colour = WireActiveColour; // every wire is designed red
    bool visible = true;

    int rightEnd() const { return Left + Width - 2; }
    int bottom() const { return Top + Height; }
    int middle() const { return Top + Height / 2; }
    bool operator==(const Shape&) const = default;
};

// One subscriber line: wires 1-4 in Panel3, wires 5-8 in GB_Commutator, two join bars.
struct LineShapes {
    std::array<Shape, 8> wire; // wire[0] is wire 1
    Shape J0, J1;
    Colour caption = Colour::Black; // Label_Line1..3

    Shape& W(int n) { return wire[static_cast<std::size_t>(n - 1)]; }
    const Shape& W(int n) const { return wire[static_cast<std::size_t>(n - 1)]; }
    bool operator==(const LineShapes&) const = default;
};

// The measuring block GB_GenMet: its groups, value captions and connecting wires.
struct DevicePanel {
    std::string GB_GenMet = "Прибор";
    std::string GB_RX = "Изоляция/Шлейф";
    std::string GB_Gen = "Генератор";
    Colour Panel_OutDev = Colour::BtnFace;
    Colour GB_U_colour = Colour::BtnFace;
    Colour GB_RX_colour = Colour::BtnFace;
    Colour GB_Gen_colour = Colour::BtnFace;
    std::string Label1 = "нет данных"; // value in GB_RX
    std::string Label2 = "нет данных"; // judgement in GB_RX
    std::string Label3 = "нет данных"; // value in GB_U
    std::string Label4 = "нет данных"; // judgement in GB_U
    std::array<Shape, 6> RegLine;      // in Panel5

    bool operator==(const DevicePanel&) const = default;
};

struct Schematic {
    std::array<LineShapes, 3> lines; // lines[0] is line 1
    // Panel3
    Shape OUT1, OUT2, GND1;
    // GB_Commutator
    Shape OUT3, OUT4, GND2, OUT5, OUT6, Conn1, Conn2, Line0;
    Colour Label_OUT = Colour::Black;
    Colour Label_GND = Colour::Black;
    std::string GB_Commutator = "Коммутатор";
    std::string Label_Commutator;
    DevicePanel panel;

    LineShapes& line(int n) { return lines[static_cast<std::size_t>(n - 1)]; }
    const LineShapes& line(int n) const { return lines[static_cast<std::size_t>(n - 1)]; }
    bool operator==(const Schematic&) const = default;
};

// Fixed design geometry the drawing reads.
namespace Design {
inline constexpr int CommutatorWidth = 253; // GB_Commutator
inline constexpr int Panel5Top = 35;
inline constexpr int Panel5Width = 73;
struct Box {
    int Left, Top, Width, Height;
};
// Groups of Panel4, which shares its top with Panel5.
inline constexpr Box GB_U{0, 87, 250, 97};
inline constexpr Box GB_RX{0, 184, 250, 97};
inline constexpr Box GB_Gen{0, 281, 250, 109};
} // namespace Design

// The diagram as the window is designed, before the first drawing.
Schematic DesignSchematic();

// Every shape with its control name ("Line15", "Line29_0", "OUT3", "RegLine4", ...).
void ForEachShape(const Schematic& s, const std::function<void(const std::string&, const Shape&)>& f);

} // namespace monitor
