// A free TCP port on loopback, for servers the tests and benchmarks start themselves.
#pragma once

namespace serial::testing {

// A loopback TCP port that nothing listens on at the moment of the call.
int freeLoopbackPort();

} // namespace serial::testing
