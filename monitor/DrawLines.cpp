/*
 * Draws the three lines. Each is first put at rest: idle colour, jumpers shown, wires 5-8 at width
 * 75. The line chosen by Line, if it is 1-3, is then drawn active, with its jumpers hidden and W6
 * and W7 at 150. The line lamp's colours follow the choice.
 */
#include "monitor/SchematicDrawing.h"

namespace monitor {
namespace {

// At rest wires 5 and 6 are joined by J0, wires 7 and 8 by J1.
void drawAtRest(LineShapes& l) {
    for (Shape& w : l.wire)
        w.colour = WireIdleColour;
    for (Shape* j : {&l.J0, &l.J1}) {
        j->colour = WireIdleColour;
        j->visible = true;
    }
    for (int n = 5; n <= 8; ++n)
        l.W(n).Width = 75;
    l.J0.Left = l.W(5).Left + l.W(5).Width - 2;
    l.J0.Top = l.W(5).Top;
    l.J0.Height = l.W(6).bottom() - l.W(5).Top;
    // Both widths are 75 here, so J1 sits 2 units inside W7's right end, as J0 does on W5.
    l.J1.Left = l.W(7).Left + l.W(8).Width - 2;
    l.J1.Top = l.W(7).Top;
    l.J1.Height = l.W(8).bottom() - l.W(7).Top;
    l.caption = Colour::Black;
}

void drawSelected(LineShapes& l) {
    for (Shape& w : l.wire)
        w.colour = WireActiveColour;
    l.J0.visible = false;
    l.J1.visible = false;
    l.W(6).Width = 150;
    l.W(7).Width = 150;
    l.caption = WireActiveColour;
}

} // namespace

void DrawLines(const DeviceState& state, Schematic& s, LampBlinks& blinks) {
    for (LineShapes& l : s.lines)
        drawAtRest(l);
    // Black on black when no line is selected.
    blinks.line.setColours(Colour::Black, Colour::Black);
    if (state.Line < 1 || state.Line > 3)
        return;
    drawSelected(s.line(state.Line));
    switch (state.Line) {
    case 1:
        blinks.line.setColours(Colour::Lime, Colour::Black);
        break;
    case 2:
        blinks.line.setColours(Colour::Red, Colour::Black);
        break;
    default:
        blinks.line.setColours(Colour::Lime, Colour::Red);
        break;
    }
}

} // namespace monitor
