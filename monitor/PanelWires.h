// The connecting wires of Panel5 (RegLine0-5): stubs into a group, the two wires that come
// in from the switch, and the risers between them.
#pragma once

#include <optional>

#include "monitor/DeviceState.h"
#include "monitor/Schematic.h"

namespace monitor {

struct WirePair {
    const Shape* P;
    const Shape* Q;
};

// The two wires of the selected line the switch leads into the block, if any.
std::optional<WirePair> SelectedPair(const DeviceState& state, const Schematic& s);

// RegLine4/RegLine5 at the heights of the pair.
void BringIn(DevicePanel& p, const WirePair& pair);

// Stubs RegLine0/1 entering group `g` at its middle, `a` and `b` wide.
void StubsAt(DevicePanel& p, const Design::Box& g, int a, int b);

// Stub widths (with their Lefts, the risers' Lefts and the incoming wires' widths).
void StubWidths(DevicePanel& p, int a, int b);

// Risers RegLine2/3 reach from the stubs to the incoming wires, whichever is higher.
void SizeRisers(DevicePanel& p);

} // namespace monitor
