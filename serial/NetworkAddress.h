// Port names that lead across the network ("rfc2217://HOST:PORT") and the TCP connection to them.
#pragma once

#include "serial/Port.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>

struct addrinfo;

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

// The addresses a name stands for (freed with freeaddrinfo), or null with `status` saying why.
using AddressList = std::shared_ptr<addrinfo>;
using Resolver = std::function<AddressList(const NetworkAddress& address, Status& status)>;
// The system's resolver (getaddrinfo, TCP).
AddressList systemResolve(const NetworkAddress& address, Status& status);

// How long a connection may take, and who may call it off.
struct ConnectLimits {
    int timeoutMs = 5000; // the name lookup and the connection together
    // The attempt gives up with ECANCELED soon after this turns true; may be null.
    const std::atomic<bool>* cancelled = nullptr;
    Resolver resolve = systemResolve;
};

// A connected, non-blocking TCP socket to `address`, or -1 with `status` carrying the system's
// reason: the resolver's text for an unknown host, "Connection refused", "Connection timed out"
// when the name or no address answered within the time-out. The lookup runs on a thread of its
// own, so a resolver that never answers holds nobody up: it is left to end by itself.
int connectTcp(const NetworkAddress& address, const ConnectLimits& limits, Status& status);

} // namespace serial
