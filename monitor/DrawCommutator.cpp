#include "monitor/SchematicDrawing.h"

#include <array>
#include <string>

namespace monitor {
namespace {

struct PositionRow {
    const char* label;
    Colour first, second;
    int halfPeriod;
};

// Indexed by commutator position: caption, the lamp's two colours and its half period.
constexpr std::array<PositionRow, 8> Positions{{
    {"ОТКЛЮЧЕН ", Colour::Black, Colour::Black, 0},
    {"А и Б ", Colour::Lime, Colour::Lime, 0},
    {"А и Земля ", Colour::Lime, Colour::Black, 10},
    {"Б и Земля ", Colour::Lime, Colour::Black, 3},
    {"А+Б и Земля ", Colour::Lime, Colour::Red, 10},
    {"А+Земля и Б ", Colour::Red, Colour::Red, 0},
    {"Б+Земля и А ", Colour::Red, Colour::Black, 10},
    {"А+Б+Земля ", Colour::Red, Colour::Black, 3},
}};

// What a position draws with: the schematic, the mode, and the selected line (null for
// line 0); lineValid is false for `Line` values outside 0-3.
struct Draw {
    Schematic& s;
    bool mode0;
    LineShapes* l;
    bool lineValid;
};

// All four terminals get c; caption sets the colour of the OUT label.
void externalInstrument(Schematic& s, Colour c, Colour caption) {
    for (Shape* w : {&s.OUT1, &s.OUT2, &s.OUT3, &s.OUT4})
        w->colour = c;
    s.Label_OUT = caption;
}

// The label goes black when idle, rather than taking the idle wire colour.
void ground(Schematic& s, bool active) {
    s.GND1.colour = s.GND2.colour = active ? WireActiveColour : WireIdleColour;
    s.Label_GND = active ? WireActiveColour : Colour::Black;
}

// The external instrument's terminals drawn long, with the bars dropping from them.
void terminalsOut(Schematic& s) {
    s.OUT3.Width = 200;
    s.OUT4.Width = 180;
    // The bars take their left edges from the terminals' right ends, so the widths must be set
    // first.
    s.OUT5.Left = s.OUT3.rightEnd();
    s.OUT6.Left = s.OUT4.rightEnd();
}

// Line 0: everything back to its resting length and the bars away.
void noLine(Schematic& s, std::initializer_list<Shape*> hide) {
    // OUT3, OUT4 and GND2 all go back to 75.
    s.OUT3.Width = s.OUT4.Width = s.GND2.Width = 75;
    for (Shape* h : hide)
        h->visible = false;
}

// The ground wire led long into the measuring block with OUT6 dropping from its end.
void groundIntoBlock(Schematic& s) {
    s.OUT3.Width = s.OUT4.Width = 75;
    s.GND2.Width = 180;
    s.OUT6.Left = s.GND2.rightEnd();
    s.OUT6.Top = s.GND2.Top;
}

// In mode 0 the terminals are drawn long with both bars shown. A line drops each bar from its
// terminal's top to the bottom of W7 or W6 and makes W6 and W7 as wide as the terminals, so they
// meet.
void position1(Draw d) {
    Schematic& s = d.s;
    s.OUT5.Top = s.OUT3.Top;
    s.OUT6.Top = s.OUT4.Top;
    if (d.mode0) {
        externalInstrument(s, WireActiveColour, WireActiveColour);
        s.OUT5.visible = s.OUT6.visible = true;
        terminalsOut(s);
    }
    if (!d.lineValid)
        return;
    if (!d.l) {
        s.OUT3.Width = s.OUT4.Width = 75;
        s.OUT5.visible = s.OUT6.visible = false;
        return;
    }
    LineShapes& l = *d.l;
    if (d.mode0) {
        // Example: OUT3.Top 100 and a W7 bottom at 260 give OUT5 a height of 160.
        s.OUT5.Height = l.W(7).bottom() - s.OUT3.Top;
        s.OUT6.Height = l.W(6).bottom() - s.OUT4.Top;
        l.W(6).Width = s.OUT4.Width;
        l.W(7).Width = s.OUT3.Width;
    } else {
        ToTheEdge(l.W(6));
        ToTheEdge(l.W(7));
    }
}

// Positions 2 (A and ground) and 3 (B and ground).
void positions2and3(Draw d, bool wireA) {
    Schematic& s = d.s;
    if (d.mode0) {
        externalInstrument(s, WireActiveColour, WireActiveColour);
        s.OUT5.visible = true;
        s.OUT5.Top = s.OUT3.Top;
        s.OUT6.Top = s.OUT4.Top;
        terminalsOut(s);
        s.GND2.Width = s.OUT4.Width;
    } else {
        groundIntoBlock(s);
    }
    if (!d.lineValid)
        return;
    if (!d.l)
        return noLine(s, {&s.OUT5, &s.OUT6});
    LineShapes& l = *d.l;
    Shape& x = wireA ? l.W(6) : l.W(7);
    Shape& y = wireA ? l.W(7) : l.W(6);
    y.Width = 150;
    if (d.mode0) {
        s.OUT5.Height = x.bottom() - s.OUT3.Top;
        s.OUT6.Height = s.GND2.bottom() - s.OUT4.Top;
        x.Width = s.OUT3.Width;
        return;
    }
    ToTheEdge(x);
    // In non-zero modes OUT6 runs from GND2 down to W5's middle for position 2, or to W6's bottom
    // for position 3, and Line0 starts from the foot of OUT6.
    s.OUT6.Height = (wireA ? l.W(5).middle() : l.W(6).bottom()) - s.GND2.Top;
    s.Line0.visible = true;
    s.Line0.Left = s.OUT6.Left;
    s.Line0.Top = wireA ? l.W(5).Top : l.W(6).Top;
    ToTheEdge(s.Line0);
}

void position4(Draw d) {
    Schematic& s = d.s;
    if (d.mode0) {
        externalInstrument(s, WireActiveColour, WireActiveColour);
        s.OUT5.Top = s.OUT3.Top;
        s.OUT6.Top = s.OUT4.Top;
        terminalsOut(s);
        s.GND2.Width = s.OUT4.Width;
        // Conn1 is centred on OUT5: half its excess width over GND2's height is taken off.
        // Example: width 10 and height 4 give OUT5.Left - 3.
        s.Conn1.Left = s.OUT5.Left - (s.Conn1.Width - s.GND2.Height) / 2;
    } else {
        groundIntoBlock(s);
    }
    if (!d.lineValid)
        return;
    if (!d.l)
        return noLine(s, {&s.OUT5, &s.OUT6, &s.Conn1});
    LineShapes& l = *d.l;
    CentreOn(s.Conn1, l.W(6));
    if (d.mode0) {
        s.OUT5.Height = l.W(7).bottom() - s.OUT3.Top;
        s.OUT6.Height = s.GND2.bottom() - s.OUT4.Top;
        l.W(6).Width = s.OUT3.Width;
        l.W(7).Width = s.OUT3.Width;
        return;
    }
    ToTheEdge(l.W(6));
    l.W(7).Width = 150;
    s.OUT6.Height = l.W(5).bottom() - s.GND2.Top;
    s.Line0.visible = true;
    s.Line0.Left = s.OUT6.Left;
    s.Line0.Top = l.W(5).Top;
    ToTheEdge(s.Line0);
    // B is joined to A at the right end of W7.
    s.Conn1.Left = l.W(7).Left + l.W(7).Width - (s.Conn1.Width - l.W(6).Height) / 2 - 2;
    // OUT5 now rises from W7's right end to W6's top, joining B to A.
    s.OUT5.Top = l.W(6).Top;
    s.OUT5.Left = l.W(7).rightEnd();
    s.OUT5.Height = l.W(7).bottom() - l.W(6).Top;
}

// Positions 5 (A with ground, and B) and 6 (B with ground, and A).
void positions5and6(Draw d, bool groundWithA) {
    Schematic& s = d.s;
    s.OUT5.Top = s.OUT3.Top;
    if (d.mode0) {
        externalInstrument(s, WireActiveColour, WireActiveColour);
        s.OUT5.visible = s.OUT6.visible = true;
        terminalsOut(s);
        s.OUT6.Top = s.OUT4.Top;
        s.GND2.Width = s.OUT4.Width;
        CentreOn(s.Conn1, s.GND2);
    } else {
        s.OUT6.visible = true;
        s.OUT6.Top = s.GND2.Top;
        s.GND2.Width = 180;
        s.OUT6.Left = s.GND2.rightEnd();
    }
    // This runs after either branch, so Conn1 is centred on whichever left edge OUT6 got there.
    s.Conn1.Left = s.OUT6.Left - (s.Conn1.Width - s.OUT6.Width) / 2;
    if (!d.lineValid)
        return;
    if (!d.l)
        return noLine(s, {&s.OUT5, &s.OUT6, &s.Conn1});
    LineShapes& l = *d.l;
    Shape& g = groundWithA ? l.W(6) : l.W(7);
    Shape& h = groundWithA ? l.W(7) : l.W(6);
    if (d.mode0) {
        s.OUT5.Height = h.bottom() - s.OUT3.Top;
        s.OUT6.Height = g.bottom() - s.OUT4.Top;
        g.Width = s.OUT4.Width;
        h.Width = s.OUT3.Width;
        return;
    }
    ToTheEdge(l.W(6));
    ToTheEdge(l.W(7));
    s.OUT6.Height = g.bottom() - s.GND2.Top;
    CentreOn(s.Conn1, g);
}

// A, B and ground together on the second terminal, whatever the mode.
void position7(Draw d) {
    Schematic& s = d.s;
    externalInstrument(s, WireActiveColour, s.Label_OUT);
    for (Shape* v : {&s.GND2, &s.OUT6, &s.Conn1, &s.Conn2})
        v->visible = true;
    s.OUT6.Top = s.OUT4.Top;
    s.OUT4.Width = 180;
    s.GND2.Width = s.OUT4.Width;
    s.OUT6.Left = s.OUT4.rightEnd();
    s.Conn1.Left = s.OUT6.Left - (s.Conn1.Width - s.GND2.Height) / 2;
    CentreOn(s.Conn1, s.GND2);
    s.Conn2.Left = s.Conn1.Left;
    if (d.lineValid && !d.l) {
        noLine(s, {&s.OUT5, &s.OUT6, &s.Conn1, &s.Conn2});
    } else if (d.l) {
        LineShapes& l = *d.l;
        CentreOn(s.Conn2, l.W(6));
        s.OUT6.Height = l.W(7).bottom() - s.OUT4.Top;
        l.W(6).Width = s.OUT4.Width;
        l.W(7).Width = s.OUT4.Width;
    }
    s.Label_OUT = WireActiveColour;
}

// This runs before the range check, so even an invalid position leaves the switch at rest.
// Example: commutator 3 gives "Коммутатор 23".
void resetSwitch(Schematic& s, int commutator) {
    for (Shape* h : {&s.Line0, &s.Conn1, &s.Conn2, &s.OUT5, &s.OUT6})
        h->visible = false;
    for (LineShapes& l : s.lines)
        l.W(5).Left = l.W(6).Left = -5;
    s.GND2.Width = s.OUT3.Width = s.OUT4.Width = 75;
    s.GB_Commutator = "Коммутатор " + std::to_string(commutator + 20);
}

// Label, lamp, ground and bar colours and the shapes the position shows.
void drawPositionBasics(Schematic& s, int c, LampBlink& lamp) {
    // The caller has already limited c to 0-7, so the index is in range.
    const PositionRow& row = Positions[static_cast<std::size_t>(c)];
    s.Label_Commutator = row.label;
    lamp.setColours(row.first, row.second);
    lamp.setRhythm(0, row.halfPeriod);
    // Ground is active from position 2 up.
    ground(s, c >= 2);
    s.OUT5.colour = s.OUT6.colour = c == 0 ? WireIdleColour : WireActiveColour;
    if (c == 0)
        externalInstrument(s, WireIdleColour, Colour::Black);
    if (c == 2 || c == 3)
        s.GND2.visible = s.OUT6.visible = true;
    if (c == 4)
        s.GND2.visible = s.OUT5.visible = s.OUT6.visible = s.Conn1.visible = true;
    if (c == 5 || c == 6)
        s.Conn1.visible = true;
}

} // namespace

void DrawCommutator(const DeviceState& state, Schematic& s, LampBlinks& blinks) {
    resetSwitch(s, state.Commutator);
    const int c = state.Commutator;
    if (c < 0 || c > 7)
        return;
    drawPositionBasics(s, c, blinks.commutator);
    const bool lineValid = state.Line >= 0 && state.Line <= 3;
    const Draw d{s, state.Mode == 0, lineValid && state.Line > 0 ? &s.line(state.Line) : nullptr, lineValid};
    switch (c) {
    case 1:
        position1(d);
        break;
    case 2:
        positions2and3(d, true);
        break;
    case 3:
        positions2and3(d, false);
        break;
    case 4:
        position4(d);
        break;
    case 5:
        positions5and6(d, true);
        break;
    case 6:
        positions5and6(d, false);
        break;
    case 7:
        position7(d);
        break;
    default:
        break;
    }
}

} // namespace monitor
