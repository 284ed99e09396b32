// The simulator's console, its restarts and the messages it exchanges with other simulators.
#include "ModemSimulator.h"

#include "ConsoleCommands.h"
#include "TextCodec.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace modemsim {

namespace {
constexpr std::size_t MaxConsoleLine = 4096;
} // namespace

void ModemSimulator::messageFromNetwork(const std::string& hex) {
    auto tpdu = fromHex(hex);
    if (!tpdu) {
        log_.note("a malformed message from the network: " + hex);
        return;
    }
    log_.note("message from the network: " + hex);
    if (modem_.state() == Modem::State::Off)
        heldMessages_.push_back(std::move(*tpdu)); // the network tries again once the modem is back
    else
        modem_.messageArrived(*tpdu);
}

// False at the end of the input (or when it cannot be read): the console is not watched again.
bool ModemSimulator::readConsole(int fd) {
    char buf[1024];
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && (errno == EAGAIN || errno == EINTR))
        return true;
    if (n <= 0)
        return false;
    consoleInput_.append(buf, static_cast<std::size_t>(n));
    for (auto end = consoleInput_.find('\n'); end != std::string::npos; end = consoleInput_.find('\n')) {
        std::string line = consoleInput_.substr(0, end);
        consoleInput_.erase(0, end + 1);
        consoleLine(line);
    }
    if (consoleInput_.size() > MaxConsoleLine)
        consoleInput_.clear();
    return true;
}

void ModemSimulator::consoleLine(const std::string& line) {
    ConsoleCommand command = parseConsoleLine(line);
    auto now = sim::Clock::now();
    switch (command.kind) {
    case ConsoleCommand::Kind::Empty:
        break;
    case ConsoleCommand::Kind::Message:
        if (modem_.state() == Modem::State::Off) {
            report("the modem is away; try again when it is back");
            break;
        }
        modem_.injectMessage(command.from, command.text, now);
        report("message from " + command.from + " delivered");
        break;
    case ConsoleCommand::Kind::Registration:
        modem_.setRegistration(command.status, now);
        report("registration state " + std::to_string(command.status));
        break;
    case ConsoleCommand::Kind::Reset:
        modem_.powerOff();
        restart();
        break;
    case ConsoleCommand::Kind::Help:
        report(consoleHelp());
        break;
    case ConsoleCommand::Kind::Unknown:
        report("unknown console command: " + line + " (\"help\" lists them)");
        break;
    }
}

// The restart's steps: the port goes when what was written to it has been read (or after a
// limit), and comes back after the away time on a new terminal.
bool ModemSimulator::stepReset(sim::TimePoint now) {
    using Step = sim::DeviceTerminal::RestartStep;
    const Step step =
        terminal_.followRestart(reset_, now, toTerminal_.pending(), [this](const std::string& line) { report(line); });
    if (step == Step::Gone)
        toTerminal_.clear();
    if (step != Step::Back)
        return step != Step::Failed;
    setPath(terminal_.path());
    modem_.powerOn(now);
    report("back on " + terminal_.path() + " (firmware " + modem_.revision() + ")");
    for (const auto& tpdu : std::exchange(heldMessages_, {}))
        modem_.messageArrived(tpdu);
    return true;
}

void ModemSimulator::sendMessage(const std::string& destination, const Octets& tpdu) {
    const std::string name = nameForNumber(destination);
    sim::UniqueFd fd = directory_.connect(name);
    const std::string line = "SMS " + toHex(tpdu) + "\n";
    if (!fd.valid() || ::send(fd.get(), line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size())) {
        log_.note("message to " + destination + ": no simulator called " + name);
        return;
    }
    log_.note("message to " + destination + " handed to " + name);
}

void ModemSimulator::restart() {
    if (reset_.phase() != sim::ResetCycle::Phase::Running)
        return;
    report("restarting");
    hangUp();
    reset_.start(sim::Clock::now());
}

} // namespace modemsim
