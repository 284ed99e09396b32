// The scripts' names for the terminal's console and its colours.
#pragma once

#include "scripts/Message.h"

namespace scripts {

using terminal::Console;
using terminal::Rgb;
namespace colour = terminal::colour;

} // namespace scripts
