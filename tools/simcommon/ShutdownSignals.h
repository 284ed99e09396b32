// SIGINT, SIGTERM and SIGHUP as a readable descriptor (signalfd), so the event loop ends
// cleanly and removes its links and sockets. Call before any thread is started.
#pragma once

#include "UniqueFd.h"

namespace sim {

UniqueFd blockShutdownSignals();

} // namespace sim
