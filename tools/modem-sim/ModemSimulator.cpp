#include "ModemSimulator.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace modemsim {

namespace {
constexpr std::size_t ReadChunk = 65536;
constexpr std::size_t HighWater = 256 * 1024; // stop reading a source while its sink is this full
} // namespace

ModemSimulator::ModemSimulator(ModemSimOptions options, Console console)
    : options_(std::move(options)), console_(std::move(console)),
      directory_(options_.callDirectory.empty() ? defaultCallDirectory() : options_.callDirectory),
      modem_(*this, options_.modem) {}

bool ModemSimulator::start(std::string& error) {
    if (!pty_.open(error))
        return false;
    if (!options_.linkPath.empty() && !link_.create(options_.linkPath, pty_.slavePath(), error))
        return false;
    if (!options_.logPath.empty() && !log_.open(options_.logPath, error))
        return false;
    return directory_.listen(options_.callName, error);
}

int ModemSimulator::run(int stopFd) {
    for (;;) {
        auto fds = pollSet(stopFd);
        int timeout = sim::pollTimeout(modem_.deadline(), sim::Clock::now());
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            report(std::string("poll: ") + std::strerror(errno));
            return 1;
        }
        if (fds[0].revents)
            return 0;
        if (fds[1].revents & (POLLIN | POLLHUP | POLLERR))
            readTerminal();
        if (fds[2].revents & POLLIN)
            acceptCalls();
        if (fds[3].revents)
            readCall(fds[3].revents);
        for (std::size_t i = fds.size(); i-- > 4;)
            if (fds[i].revents)
                readPending(i - 4);
        modem_.tick(sim::Clock::now());
        log_.record("tty<", std::exchange(unloggedTerminal_, {}));
        log_.record("net<", std::exchange(unloggedPeer_, {}));
        if (call_ && !call_->flush())
            readCall(POLLHUP);
        if (!flushTerminal())
            return 1;
    }
}

std::vector<pollfd> ModemSimulator::pollSet(int stopFd) const {
    std::vector<pollfd> fds;
    fds.push_back({stopFd, POLLIN, 0});
    fds.push_back({pty_.master(), terminalEvents(), 0});
    fds.push_back({directory_.listenFd(), POLLIN, 0});
    short events = callEvents();
    fds.push_back({events ? call_->fd() : -1, events, 0});
    for (const auto& channel : pending_)
        fds.push_back({channel.fd(), POLLIN, 0});
    return fds;
}

short ModemSimulator::terminalEvents() const {
    bool peerFull = modem_.acceptsPeerData() && call_ && call_->unsent() > HighWater;
    return static_cast<short>((peerFull ? 0 : POLLIN) | (toTerminal_.empty() ? 0 : POLLOUT));
}

// While the modem is in data mode the call is read only as fast as the terminal takes it;
// in command mode during a call only a hang-up of the far end is watched for.
short ModemSimulator::callEvents() const {
    if (!call_ || call_->phase() == CallChannel::Phase::Closed)
        return 0;
    short events = call_->unsent() == 0 ? 0 : POLLOUT;
    if (call_->phase() != CallChannel::Phase::Connected)
        events |= POLLIN;
    else if (!modem_.acceptsPeerData())
        events |= POLLRDHUP;
    else if (toTerminal_.pending() < HighWater)
        events |= POLLIN;
    return events;
}

void ModemSimulator::readTerminal() {
    char buf[ReadChunk];
    ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    if (n <= 0)
        return;
    std::string_view bytes(buf, static_cast<std::size_t>(n));
    log_.record("tty>", bytes);
    modem_.terminalInput(bytes, sim::Clock::now());
}

void ModemSimulator::acceptCalls() {
    for (;;) {
        sim::UniqueFd fd(::accept4(directory_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.valid())
            return;
        pending_.push_back(CallChannel::incoming(std::move(fd)));
    }
}

void ModemSimulator::readPending(std::size_t index) {
    CallChannel& channel = pending_[index];
    for (auto& event : channel.readAvailable(256)) {
        if (event.kind != CallChannel::Event::Kind::Request)
            continue;
        log_.note("incoming call from " + event.bytes);
        if (call_) {
            channel.refuse();
            continue;
        }
        // The call is ours before the modem hears of it: with S0=1 it answers at the first ring,
        // at once, and the answer goes out through call_.
        channel.accept();
        call_.emplace(std::move(channel));
        if (modem_.incomingCall(sim::Clock::now())) {
            report("incoming call from " + event.bytes);
        } else {
            call_->refuse();
            call_.reset();
        }
    }
    if (index < pending_.size() && pending_[index].phase() != CallChannel::Phase::AwaitingRequest)
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ModemSimulator::readCall(short revents) {
    if (!call_)
        return;
    bool ringing = call_->phase() == CallChannel::Phase::Ringing;
    std::vector<CallChannel::Event> events;
    if (revents & (POLLIN | POLLHUP | POLLERR))
        events = call_->readAvailable(ReadChunk);
    if ((revents & POLLRDHUP) && !(revents & POLLIN))
        events.push_back({CallChannel::Event::Kind::Closed, {}});
    for (auto& event : events)
        handleCallEvent(event, ringing);
}

void ModemSimulator::handleCallEvent(CallChannel::Event& event, bool ringing) {
    using Kind = CallChannel::Event::Kind;
    switch (event.kind) {
    case Kind::Answered:
        modem_.callAnswered(sim::Clock::now());
        break;
    case Kind::Data:
        log_.record("net>", event.bytes);
        modem_.peerInput(event.bytes);
        break;
    case Kind::Refused:
        call_.reset();
        modem_.callRefused();
        break;
    case Kind::Closed: {
        call_.reset();
        log_.note("the far end hung up");
        if (ringing)
            modem_.callerGaveUp();
        else
            modem_.peerClosed();
        break;
    }
    case Kind::Request:
        break;
    }
}

bool ModemSimulator::flushTerminal() {
    int err = 0;
    if (toTerminal_.flush(pty_.master(), err) || err == EIO)
        return true;
    report(std::string("terminal: ") + std::strerror(err));
    return false;
}

void ModemSimulator::toTerminal(std::string_view bytes) {
    if (log_.isOpen())
        unloggedTerminal_.append(bytes);
    toTerminal_.append(bytes);
}

void ModemSimulator::toPeer(std::string_view bytes) {
    if (!call_ || call_->phase() != CallChannel::Phase::Connected)
        return;
    if (log_.isOpen())
        unloggedPeer_.append(bytes);
    call_->output().append(bytes);
}

bool ModemSimulator::dial(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        sim::UniqueFd fd = directory_.connect(name);
        if (!fd.valid())
            continue;
        log_.note("calling " + name);
        call_.emplace(CallChannel::outgoing(std::move(fd), directory_.name()));
        return true;
    }
    return false;
}

void ModemSimulator::answer() {
    if (call_)
        call_->answer();
}

void ModemSimulator::hangUp() {
    if (!call_)
        return;
    log_.note("hang up");
    call_->hangUp();
    call_.reset();
}

void ModemSimulator::firmwareReceived(const std::string& image) {
    if (options_.imagePath.empty()) {
        report("firmware image of " + std::to_string(image.size()) + " bytes received (no --image file)");
        return;
    }
    std::ofstream file(options_.imagePath, std::ios::binary | std::ios::trunc);
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    file.close();
    report(file ? "firmware image of " + std::to_string(image.size()) + " bytes stored in " + options_.imagePath
                : "cannot write " + options_.imagePath);
}

void ModemSimulator::report(std::string_view line) {
    log_.note(line);
    if (console_)
        console_(line);
}

} // namespace modemsim
