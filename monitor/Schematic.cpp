#include "monitor/Schematic.h"

namespace monitor {
namespace {

// Horizontal wires are all 8 high; vertical bars are built with Shape directly.
Shape wire(int left, int top, int width) {
    return Shape{left, top, width, 8};
}

// Wire 1 of each line (top of its four heights) in Panel3, and the Left of wires 1-4.
struct LineDesign {
    int panel3Left;
    std::array<int, 4> tops;
    int joinTop;
};

constexpr std::array<LineDesign, 3> LineDesigns{{
    {102, {347, 360, 374, 387}, 348},
    {102, {287, 300, 314, 327}, 292},
    {101, {228, 241, 255, 268}, 220},
}};

LineShapes designLine(const LineDesign& d) {
    LineShapes l;
    for (std::size_t i = 0; i < 4; ++i) {
        l.wire[i] = wire(d.panel3Left, d.tops[i], 75);
        l.wire[i + 4] = wire(-5, d.tops[i], 100);
    }
    // Join bars are 8 wide and 33 high, at left 122 and 138.
    l.J0 = Shape{122, d.joinTop, 8, 33};
    l.J1 = Shape{138, d.joinTop, 8, 33};
    return l;
}

DevicePanel designPanel() {
    DevicePanel p;
    p.RegLine[0] = wire(46, 124, 30);
    p.RegLine[1] = wire(46, 138, 30);
    p.RegLine[2] = Shape{25, 172, 8, 33};
    p.RegLine[3] = Shape{41, 172, 8, 33};
    p.RegLine[4] = wire(0, 230, 30);
    p.RegLine[5] = wire(0, 244, 30);
    return p;
}

} // namespace

Schematic DesignSchematic() {
    Schematic s;
    for (std::size_t i = 0; i < 3; ++i)
        s.lines[i] = designLine(LineDesigns[i]);
    s.OUT1 = wire(97, 106, 64);
    s.OUT2 = wire(97, 151, 64);
    s.GND1 = wire(97, 193, 64);
    s.OUT3 = wire(-5, 106, 100);
    s.OUT4 = wire(-5, 151, 100);
    s.GND2 = wire(-5, 193, 100);
    s.OUT5 = Shape{224, 72, 8, 105};
    s.OUT6 = Shape{202, 116, 8, 33};
    s.Conn1 = Shape{28, 391, 18, 33};
    s.Conn2 = Shape{52, 391, 18, 33};
    s.Line0 = wire(133, 411, 80);
    s.panel = designPanel();
    return s;
}

void ForEachShape(const Schematic& s, const std::function<void(const std::string&, const Shape&)>& f) {
    for (int n = 1; n <= 3; ++n) {
        const LineShapes& l = s.line(n);
        for (int w = 1; w <= 8; ++w)
            f("Line" + std::to_string(n) + std::to_string(w), l.W(w));
        f("Line" + std::to_string(n) + "9_0", l.J0);
        f("Line" + std::to_string(n) + "9_1", l.J1);
    }
    f("OUT1", s.OUT1);
    f("OUT2", s.OUT2);
    f("GND1", s.GND1);
    f("OUT3", s.OUT3);
    f("OUT4", s.OUT4);
    f("GND2", s.GND2);
    f("OUT5", s.OUT5);
    f("OUT6", s.OUT6);
    f("Conn1", s.Conn1);
    f("Conn2", s.Conn2);
    f("Line0", s.Line0);
    // RegLine names count from 0, giving RegLine0 to RegLine5.
    for (std::size_t i = 0; i < s.panel.RegLine.size(); ++i)
        f("RegLine" + std::to_string(i), s.panel.RegLine[i]);
}

} // namespace monitor
