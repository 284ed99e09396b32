/*
 * Runs the whole simulator in one poll loop. The loop watches the stop descriptor, the terminal,
 * the call listener, the current call, the reset descriptor, the console and one slot for each
 * connection that has not yet made its request. Each turn reads the ready sources into the modem
 * core, ticks the modem, logs that turn's traffic in one piece, flushes call and terminal output
 * and steps the reset cycle. ModemSimulator is the modem's ModemHost, so the modem's output lands
 * in buffers that the loop later writes out. The HighWater limit ties reading one side to how full
 * the other side's output is.
 */
#include "ModemSimulator.h"

#include "ShutdownSignals.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace modemsim {

namespace {

// The terminal read buffer of this size sits on the stack in readTerminal.
constexpr std::size_t ReadChunk = 65536;
constexpr std::size_t HighWater = 256 * 1024; // stop reading a source while its sink is this full

// Indices into the poll vector; pending connections follow FirstPending in the order of pending_.
enum Slot : std::size_t { Stop, Terminal, Listen, Call, Reset, ConsoleIn, FirstPending };

sim::DeviceTerminalSettings terminalSettings(const ModemSimOptions& o) {
    sim::DeviceTerminalSettings s;
    s.linkPath = o.linkPath;
    s.sysfsRoot = o.sysfsRoot;
    const auto& id = o.modem.identity;
    // The USB serial number defaults to the identity's serial, the IMEI that AT+CGSN reports.
    s.usb = {"1209", "0a01", id.manufacturer, id.model, o.usbSerial.empty() ? id.serial : o.usbSerial, 2};
    return s;
}

ModemSimOptions seeded(ModemSimOptions options) {
    // Without --seed the clock's tick count, cut down to unsigned, becomes the seed.
    if (!options.seedGiven)
        options.modem.seed = static_cast<unsigned>(sim::Clock::now().time_since_epoch().count());
    return options;
}

} // namespace

// Example: "79001234567" becomes "+79001234567", while "modem1" and an empty name stay as they
// are.
std::string numberForName(const std::string& callName) {
    bool digits = !callName.empty() && std::all_of(callName.begin(), callName.end(),
                                                   [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    return digits ? "+" + callName : callName;
}

std::string nameForNumber(const std::string& number) {
    // Strips one leading '+' and so reverses numberForName: "+79001234567" gives back the name
    // "79001234567".
    return normaliseCallName(number.starts_with('+') ? number.substr(1) : number);
}

// Members are built in declaration order, so options_ is seeded before terminal_, reset_,
// directory_ and modem_ read it; modem_ gets this object as its host.
ModemSimulator::ModemSimulator(ModemSimOptions options, Console console)
    : options_(seeded(std::move(options))), console_(std::move(console)), terminal_(terminalSettings(options_)),
      reset_(options_.reset),
      directory_(options_.callDirectory.empty() ? defaultCallDirectory() : options_.callDirectory),
      modem_(*this, options_.modem, sim::Clock::now()) {}

// The own number comes after listen() because listen picks the call name when --name was not
// given. A failure partway leaves the earlier steps done.
bool ModemSimulator::start(std::string& error) {
    if (!terminal_.plug(error))
        return false;
    setPath(terminal_.path());
    if (!options_.logPath.empty() && !log_.open(options_.logPath, error))
        return false;
    if (!directory_.listen(options_.callName, error))
        return false;
    modem_.setOwnNumber(numberForName(directory_.name()));
    return true;
}

std::string ModemSimulator::terminalPath() const {
    std::lock_guard lock(pathMutex_);
    return path_;
}

void ModemSimulator::setPath(const std::string& path) {
    std::lock_guard lock(pathMutex_);
    path_ = path;
}

int ModemSimulator::run(int stopFd, int resetFd, int consoleFd) {
    for (;;) {
        auto fds = pollSet(stopFd, resetFd, consoleOpen_ ? consoleFd : -1);
        // poll waits until the earlier of the modem's and the reset cycle's deadlines.
        int timeout = sim::pollTimeout(sim::earliest(modem_.deadline(), reset_.deadline()), sim::Clock::now());
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            report(std::string("poll: ") + std::strerror(errno));
            return 1;
        }
        // Stop wins over everything else ready in the same turn.
        if (fds[Stop].revents)
            return 0;
        if (fds[Reset].revents) {
            sim::drainDescriptor(resetFd);
            modem_.powerOff();
            restart();
        }
        // After console end-of-file the console is polled as -1 from then on.
        if (fds[ConsoleIn].revents && !readConsole(consoleFd))
            consoleOpen_ = false;
        if (fds[Terminal].revents & (POLLIN | POLLHUP | POLLERR))
            readTerminal();
        if (fds[Listen].revents & POLLIN)
            acceptCalls();
        if (fds[Call].revents)
            readCall(fds[Call].revents);
        // Pending slots are handled from last to first, because readPending may erase its entry,
        // and that would shift the slots after it.
        for (std::size_t i = fds.size(); i-- > FirstPending;)
            if (fds[i].revents)
                readPending(i - FirstPending);
        auto now = sim::Clock::now();
        modem_.tick(now);
        log_.record("tty<", std::exchange(unloggedTerminal_, {}));
        log_.record("net<", std::exchange(unloggedPeer_, {}));
        // A call whose output cannot be flushed is handled as if the far end hung up.
        if (call_ && !call_->flush())
            readCall(POLLHUP);
        if (!flushTerminal() || !stepReset(now))
            return 1;
    }
}

std::vector<pollfd> ModemSimulator::pollSet(int stopFd, int resetFd, int consoleFd) const {
    std::vector<pollfd> fds(FirstPending);
    fds[Stop] = {stopFd, POLLIN, 0};
    // While the terminal is unplugged during a restart its slot is -1, so poll skips it.
    fds[Terminal] = {terminal_.plugged() ? terminal_.master() : -1, terminalEvents(), 0};
    fds[Listen] = {directory_.listenFd(), POLLIN, 0};
    short events = callEvents();
    fds[Call] = {events ? call_->fd() : -1, events, 0};
    fds[Reset] = {resetFd, POLLIN, 0};
    fds[ConsoleIn] = {consoleFd, POLLIN, 0};
    for (const auto& channel : pending_)
        fds.push_back({channel.fd(), POLLIN, 0});
    return fds;
}

short ModemSimulator::terminalEvents() const {
    // In data mode the terminal is not read while more than 256 KiB wait to go to the call.
    // POLLOUT is asked for only while terminal output is waiting.
    bool peerFull = modem_.acceptsPeerData() && call_ && call_->unsent() > HighWater;
    return static_cast<short>((peerFull ? 0 : POLLIN) | (toTerminal_.empty() ? 0 : POLLOUT));
}

// While the modem is in data mode the call is read only as fast as the terminal takes it;
// in command mode during a call only a hang-up of the far end is watched for.
short ModemSimulator::callEvents() const {
    // Before the call connects, everything is read so that an answer or a refusal is seen.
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

// End-of-file and read errors are passed over here; flushTerminal decides whether a terminal error
// ends the run.
void ModemSimulator::readTerminal() {
    char buf[ReadChunk];
    ssize_t n = ::read(terminal_.master(), buf, sizeof buf);
    if (n <= 0)
        return;
    std::string_view bytes(buf, static_cast<std::size_t>(n));
    log_.record("tty>", bytes);
    modem_.terminalInput(bytes, sim::Clock::now());
}

void ModemSimulator::acceptCalls() {
    for (;;) {
        // The loop accepts until accept4 fails, which on this non-blocking socket includes an
        // empty backlog. Each connection then waits in pending_ for its request.
        sim::UniqueFd fd(::accept4(directory_.listenFd(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.valid())
            return;
        pending_.push_back(CallChannel::incoming(std::move(fd)));
    }
}

void ModemSimulator::readPending(std::size_t index) {
    CallChannel& channel = pending_[index];
    for (auto& event : channel.readAvailable(1024)) {
        if (event.kind == CallChannel::Event::Kind::Message) {
            messageFromNetwork(event.bytes);
            continue;
        }
        // Only one call at a time: a request that comes while call_ is held is refused.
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
        // If the modem turns the call down, the channel is refused and dropped again.
        if (modem_.incomingCall(sim::Clock::now(), numberForName(event.bytes))) {
            report("incoming call from " + event.bytes);
        } else {
            call_->refuse();
            call_.reset();
        }
    }
    // A channel leaves pending_ once it is no longer awaiting a request, whether it became the
    // call, was refused or carried a message. The size check guards the erase.
    if (index < pending_.size() && pending_[index].phase() != CallChannel::Phase::AwaitingRequest)
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ModemSimulator::readCall(short revents) {
    if (!call_)
        return;
    // The phase is taken before the events are read, so a close during ringing counts as the
    // caller giving up and not as a hang-up of a connected call.
    bool ringing = call_->phase() == CallChannel::Phase::Ringing;
    std::vector<CallChannel::Event> events;
    if (revents & (POLLIN | POLLHUP | POLLERR))
        events = call_->readAvailable(ReadChunk);
    // POLLRDHUP without POLLIN is the hang-up that callEvents watches for in command mode; it
    // becomes a Closed event.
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
    // The far end turned down the call this modem dialed.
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
    case Kind::Message:
        break;
    }
}

bool ModemSimulator::flushTerminal() {
    if (!terminal_.plugged())
        return true;
    int err = 0;
    // EIO is not taken as a failure; any other write error ends run() with 1.
    if (toTerminal_.flush(terminal_.master(), err) || err == EIO)
        return true;
    report(std::string("terminal: ") + std::strerror(err));
    return false;
}

void ModemSimulator::toTerminal(std::string_view bytes) {
    // Bytes are collected for logging only while a log is open; run() logs them once per turn.
    if (log_.isOpen())
        unloggedTerminal_.append(bytes);
    toTerminal_.append(bytes);
}

void ModemSimulator::toPeer(std::string_view bytes) {
    // Bytes for a call that is not connected are dropped.
    if (!call_ || call_->phase() != CallChannel::Phase::Connected)
        return;
    if (log_.isOpen())
        unloggedPeer_.append(bytes);
    call_->output().append(bytes);
}

bool ModemSimulator::dial(const std::vector<std::string>& names) {
    // Names are tried in order; names that cannot be reached are skipped, and the first that
    // connects becomes the call.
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
    // Without a call there is nothing to do; otherwise the far end is told and the channel is
    // dropped.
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
    // Each image replaces the file's whole content. A failure to write is only reported and does
    // not stop the simulator.
    std::ofstream file(options_.imagePath, std::ios::binary | std::ios::trunc);
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    file.close();
    report(file ? "firmware image of " + std::to_string(image.size()) + " bytes stored in " + options_.imagePath
                : "cannot write " + options_.imagePath);
}

// Every report goes to the traffic log, and to the console when one was given.
void ModemSimulator::report(std::string_view line) {
    log_.note(line);
    if (console_)
        console_(line);
}

} // namespace modemsim
