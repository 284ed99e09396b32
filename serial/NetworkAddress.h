// Port names that lead across the network ("rfc2217://HOST:PORT") and the TCP connection to them.
#pragma once

#include "serial/Port.h"

#include <string>

namespace serial {

inline constexpr const char* NetworkPortScheme = "rfc2217://";

struct NetworkAddress {
    std::string host;    // a name, an IPv4 address, or an IPv6 address without its brackets
    std::string service; // the decimal TCP port
    bool operator==(const NetworkAddress&) const = default;
};

// Splits "rfc2217://HOST:PORT" (an IPv6 host in brackets); EINVAL for anything else, including
// a port outside 1..65535.
Status parseNetworkPortName(const std::string& name, NetworkAddress& out);

// A connected, non-blocking TCP socket to `address`, or -1 with `status` carrying the system's
// reason: the resolver's text for an unknown host, "Connection refused", "Connection timed out"
// when no address answered within `timeoutMs`.
int connectTcp(const NetworkAddress& address, int timeoutMs, Status& status);

} // namespace serial
