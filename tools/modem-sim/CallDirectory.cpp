/*
 * Gives each simulator a listening Unix socket named after its call name in a per-user directory,
 * and connects to other simulators' sockets by name. listen creates the directory, then claim
 * binds the socket. When the name is taken, claim tries to connect to it: a socket that accepts
 * belongs to a running simulator, and one that refuses is unlinked and bound again. The destructor
 * removes the socket only when a listener was claimed.
 */
#include "CallDirectory.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace modemsim {

namespace {

bool makeAddress(const std::string& path, sockaddr_un& addr) {
    addr = {};
    addr.sun_family = AF_UNIX;
    // The path and its terminating NUL must fit in sun_path, and the copy includes the NUL.
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

sim::UniqueFd connectTo(const std::string& path) {
    sockaddr_un addr{};
    if (!makeAddress(path, addr))
        return {};
    sim::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid() || ::connect(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return {};
    return fd;
}

CallDirectory::Claim failure(const std::string& path, std::string& error) {
    // errno is read here, so this must be called straight after the system call that failed.
    error = path + ": " + std::strerror(errno);
    return CallDirectory::Claim::Failed;
}

bool validName(const std::string& name) {
    // Names are 1 to 40 letters, digits, '-', '_' or '.', and "." and ".." are excluded, so a name
    // always refers to an entry inside the directory.
    if (name.empty() || name.size() > 40)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_' && c != '.')
            return false;
    return name != "." && name != "..";
}

} // namespace

std::string defaultCallDirectory() {
    // An empty XDG_RUNTIME_DIR counts as unset.
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime)
        return std::string(runtime) + "/modem-sim";
    // The user id keeps users apart, for example /tmp/modem-sim-1000.
    return "/tmp/modem-sim-" + std::to_string(::getuid());
}

std::string normaliseCallName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

CallDirectory::CallDirectory(std::string directory) : directory_(std::move(directory)) {}

CallDirectory::~CallDirectory() {
    // `listener_` is valid only after a successful claim, which also sets `name_`.
    if (listener_.valid())
        ::unlink(socketPath(name_).c_str());
}

std::string CallDirectory::socketPath(const std::string& name) const {
    return directory_ + "/" + name;
}

bool CallDirectory::listen(const std::string& name, std::string& error) {
    // The directory is created for its owner only; an existing directory is used as it is.
    if (::mkdir(directory_.c_str(), 0700) != 0 && errno != EEXIST) {
        error = directory_ + ": " + std::strerror(errno);
        return false;
    }
    if (!name.empty()) {
        Claim claimed = claim(normaliseCallName(name), error);
        if (claimed == Claim::InUse)
            error = "the call name " + name + " is in use by another simulator";
        return claimed == Claim::Done;
    }
    // Names are tried in order, and the first result other than InUse ends the search, so one
    // Failed claim stops it and keeps that claim's error.
    for (int n = 1; n < 100; ++n)
        if (Claim claimed = claim("modem" + std::to_string(n), error); claimed != Claim::InUse)
            return claimed == Claim::Done;
    error = "no free call name modem1 .. modem99";
    return false;
}

CallDirectory::Claim CallDirectory::claim(const std::string& name, std::string& error) {
    sockaddr_un addr{};
    std::string path = socketPath(name);
    if (!validName(name) || !makeAddress(path, addr)) {
        error = "unusable call name or socket path: " + path;
        return Claim::Failed;
    }
    // The listener is non-blocking, so accepting on it never waits.
    sim::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    auto bindIt = [&] { return ::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0; };
    if (!bindIt()) {
        if (errno != EADDRINUSE)
            return failure(path, error);
        // Connecting succeeds only while some process still listens on the path.
        if (connectTo(path).valid())
            return Claim::InUse;
        ::unlink(path.c_str()); // left behind by a simulator that has ended
        // A second failure, for example when another simulator bound the name first, is reported
        // as Failed rather than InUse.
        if (!bindIt())
            return failure(path, error);
    }
    if (::listen(fd.get(), 8) != 0)
        return failure(path, error);
    // The descriptor and name are stored only on success, so a failed claim leaves any earlier
    // state alone.
    listener_ = std::move(fd);
    name_ = name;
    return Claim::Done;
}

sim::UniqueFd CallDirectory::connect(const std::string& name) const {
    std::string normalised = normaliseCallName(name);
    // The name is validated after lower-casing, so a name that could leave the directory never
    // reaches connect.
    if (!validName(normalised))
        return {};
    return connectTo(socketPath(normalised));
}

} // namespace modemsim
