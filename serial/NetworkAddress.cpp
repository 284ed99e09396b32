#include "serial/NetworkAddress.h"

#include "serial/Deadline.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace serial {

bool isNetworkPortName(const std::string& name) {
    return name.rfind(NetworkPortScheme, 0) == 0;
}

namespace {

Status badName(const std::string& why) {
    return Status::failure(EINVAL, "не имя сетевого порта (rfc2217://УЗЕЛ:ПОРТ): " + why);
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

// How often a wait looks whether it has been called off.
constexpr int CancelCheckMs = 20;

bool isCancelled(const ConnectLimits& limits) {
    return limits.cancelled && limits.cancelled->load();
}

int sliceMs(const Deadline& deadline) {
    const int remaining = deadline.remainingMs();
    return remaining < 0 ? CancelCheckMs : std::min(remaining, CancelCheckMs);
}

// The lookup on a thread of its own; what it finds after we gave up is dropped with it.
AddressList lookUp(const NetworkAddress& address, const ConnectLimits& limits, const Deadline& deadline,
                   Status& status) {
    struct Lookup {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        AddressList found;
        Status status;
    };
    auto lookup = std::make_shared<Lookup>();
    std::thread([lookup, address, resolve = limits.resolve] {
        Status result;
        AddressList found = resolve(address, result);
        std::lock_guard lock(lookup->mutex);
        lookup->found = std::move(found);
        lookup->status = std::move(result);
        lookup->finished = true;
        lookup->done.notify_all();
    }).detach();
    std::unique_lock lock(lookup->mutex);
    for (;;) {
        if (lookup->done.wait_for(lock, std::chrono::milliseconds(sliceMs(deadline)),
                                  [&] { return lookup->finished; })) {
            status = lookup->status;
            return lookup->found;
        }
        if (isCancelled(limits)) {
            status = Status::failure(ECANCELED, "открытие отменено");
            return nullptr;
        }
        if (deadline.remainingMs() == 0) {
            status = Status::failure(ETIMEDOUT, "имя узла не найдено за отведённое время");
            return nullptr;
        }
    }
}

// One connection attempt: 0 on success, else the errno that ended it.
int connectOne(int fd, const addrinfo& address, const Deadline& deadline, const ConnectLimits& limits) {
    if (::connect(fd, address.ai_addr, address.ai_addrlen) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    for (;;) {
        if (isCancelled(limits))
            return ECANCELED;
        pollfd writable{fd, POLLOUT, 0};
        const int ready = ::poll(&writable, 1, sliceMs(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return errno;
        if (ready == 0) {
            if (deadline.remainingMs() == 0)
                return ETIMEDOUT;
            continue;
        }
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

AddressList systemResolve(const NetworkAddress& address, Status& status) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (const int error = ::getaddrinfo(address.host.c_str(), address.service.c_str(), &hints, &found); error != 0) {
        status = resolverStatus(error);
        return nullptr;
    }
    status = Status::ok();
    return AddressList(found, ::freeaddrinfo);
}

int connectTcp(const NetworkAddress& address, const ConnectLimits& limits, Status& status) {
    const Deadline deadline(limits.timeoutMs);
    const AddressList found = lookUp(address, limits, deadline, status);
    if (!found)
        return -1;
    int lastError = EHOSTUNREACH;
    for (const addrinfo* a = found.get(); a != nullptr; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            lastError = errno;
            continue;
        }
        lastError = connectOne(fd, *a, deadline, limits);
        if (lastError == 0) {
            // Typed commands are a few bytes each: send them at once.
            const int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            status = Status::ok();
            return fd;
        }
        ::close(fd);
        if (lastError == ETIMEDOUT || lastError == ECANCELED)
            break;
    }
    status = lastError == ECANCELED ? Status::failure(ECANCELED, "открытие отменено") : Status::fromErrno(lastError);
    return -1;
}

} // namespace serial
