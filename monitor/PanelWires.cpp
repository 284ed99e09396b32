/*
 * Positions the RegLine wires from the schematic shapes of the selected line, turning shape Tops
 * into Panel5 coordinates by subtracting Panel5Top. SizeRisers derives the riser heights from Tops
 * and Heights the other functions set.
 */
#include "monitor/PanelWires.h"

namespace monitor {

std::optional<WirePair> SelectedPair(const DeviceState& state, const Schematic& s) {
    if (state.Line < 1 || state.Line > 3)
        return std::nullopt;
    const LineShapes& l = s.line(state.Line);
    // Positions 2 and 4 bring in wires 5 and 6; positions 1, 3, 5 and 6 bring in wires 6 and 7.
    // Position 0, position 7 and any other value bring in nothing.
    switch (state.Commutator) {
    case 2:
    case 4:
        return WirePair{&l.W(5), &l.W(6)};
    case 1:
    case 3:
    case 5:
    case 6:
        return WirePair{&l.W(6), &l.W(7)};
    default:
        return std::nullopt;
    }
}

void BringIn(DevicePanel& p, const WirePair& pair) {
    p.RegLine[4].Top = pair.P->Top - Design::Panel5Top;
    p.RegLine[5].Top = pair.Q->Top - Design::Panel5Top;
    p.RegLine[4].Height = pair.P->Height;
    p.RegLine[5].Height = pair.Q->Height;
}

void StubWidths(DevicePanel& p, int a, int b) {
    auto& r = p.RegLine;
    r[0].Width = a;
    r[1].Width = b;
    r[0].Left = Design::Panel5Width - r[0].Width;
    r[1].Left = Design::Panel5Width - r[1].Width;
    r[2].Left = r[0].Left;
    r[3].Left = r[1].Left;
    // Each incoming wire is as wide as its stub's Left plus its riser's width plus 5, so it
    // reaches past the riser.
    r[4].Width = Design::Panel5Width - r[0].Width + r[2].Width + 5;
    r[5].Width = Design::Panel5Width - r[1].Width + r[3].Width + 5;
}

void StubsAt(DevicePanel& p, const Design::Box& g, int a, int b) {
    // The stubs sit 7 above and 7 below the group's vertical middle.
    p.RegLine[0].Top = g.Top + g.Height / 2 - 7;
    p.RegLine[1].Top = g.Top + g.Height / 2 + 7;
    StubWidths(p, a, b);
}

void SizeRisers(DevicePanel& p) {
    auto& r = p.RegLine;
    // Riser Tops are set elsewhere; only Heights are set here. With a stub Top of 50 and a wire
    // Top of 120 and Height of 4, the riser is 120+4-50-2 = 72 high.
    if (r[4].Top > r[0].Top) {
        r[2].Height = r[4].Top + r[4].Height - r[0].Top - 2;
        r[3].Height = r[5].Top + r[5].Height - r[1].Top - 2;
    } else {
        r[2].Height = r[0].Top + r[4].Height - r[4].Top - 2;
        r[3].Height = r[1].Top + r[5].Height - r[5].Top - 2;
    }
}

} // namespace monitor
