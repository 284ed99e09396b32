#include "serial/NetworkAddress.h"

#include "serial/Deadline.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace serial {

bool isNetworkPortName(const std::string& name) {
    return name.rfind(NetworkPortScheme, 0) == 0;
}

namespace {

Status badName(const std::string& why) {
    return Status::failure(EINVAL, "not a network port name (rfc2217://HOST:PORT): " + why);
}

bool validService(const std::string& service) {
    if (service.empty() || service.size() > 5)
        return false;
    for (const char c : service)
        if (c < '0' || c > '9')
            return false;
    const long number = std::stol(service);
    return number >= 1 && number <= 65535;
}

// A resolver failure carries the resolver's own text; EAI_SYSTEM means errno says it.
Status resolverStatus(int error) {
    if (error == EAI_SYSTEM)
        return Status::fromErrno(errno);
    return Status::failure(EHOSTUNREACH, gai_strerror(error));
}

// One connection attempt: 0 on success, else the errno that ended it.
int connectOne(int fd, const addrinfo& address, const Deadline& deadline) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    for (;;) {
        pollfd writable{fd, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, deadline.remainingMs());
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return errno;
        if (ready == 0)
            return ETIMEDOUT;
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
            return errno;
        return error;
    }
}

} // namespace

Status parseNetworkPortName(const std::string& name, NetworkAddress& out) {
    if (!isNetworkPortName(name))
        return badName(name);
    const std::string rest = name.substr(std::strlen(NetworkPortScheme));
    std::string host;
    std::string service;
    if (!rest.empty() && rest.front() == '[') {
        const auto close = rest.find(']');
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':')
            return badName(name);
        host = rest.substr(1, close - 1);
        service = rest.substr(close + 2);
    } else {
        const auto colon = rest.rfind(':');
        if (colon == std::string::npos)
            return badName(name);
        host = rest.substr(0, colon);
        service = rest.substr(colon + 1);
        if (host.find(':') != std::string::npos)
            return badName(name);
    }
    if (host.empty() || !validService(service))
        return badName(name);
    out = NetworkAddress{host, service};
    return Status::ok();
}

int connectTcp(const NetworkAddress& address, int timeoutMs, Status& status) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(address.host.c_str(), address.service.c_str(), &hints, &found); error != 0) {
        status = resolverStatus(error);
        return -1;
    }
    const std::unique_ptr<addrinfo, void (*)(addrinfo*)> list(found, ::freeaddrinfo);
    const Deadline deadline(timeoutMs);
    int lastError = EHOSTUNREACH;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        lastError = connectOne(fd, *a, deadline);
        if (lastError == 0) {
            // Typed commands are a few bytes each: send them at once.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            status = Status::ok();
            return fd;
        }
        ::close(fd);
        if (lastError == ETIMEDOUT)
            break;
    }
    status = Status::fromErrno(lastError);
    return -1;
}

} // namespace serial
