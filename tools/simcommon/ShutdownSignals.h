// Signals as readable descriptors (signalfd), so the event loop handles them between its
// other events: SIGINT, SIGTERM and SIGHUP end it cleanly (links and sockets removed), SIGUSR1
// restarts the simulated device. Call both before any thread is started.
#pragma once

#include "UniqueFd.h"

namespace sim {

UniqueFd blockShutdownSignals();
UniqueFd blockResetSignal();

// Empties a readable, non-blocking signal or event descriptor (signalfd or eventfd).
void drainDescriptor(int fd);

} // namespace sim
