/*
 * Runs the simulated device on a pseudo-terminal. start loads any script, powers on and plugs the
 * terminal; run then loops on poll. Each turn writes the log pieces that are due, moves queued
 * command replies into the output between frames, flushes the output, and drives the restart
 * cycle. A restart, asked by AT@00 or the reset descriptor, takes the port away; when it comes
 * back, powerOn rebuilds the device, input, tracker and source. path_ is shared with terminalPath
 * under pathMutex_.
 */
#include "ZelSimulator.h"

#include "RandomRun.h"
#include "ScriptFile.h"
#include "ShutdownSignals.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace zelsim {

namespace {

// Once this much output is unread, due pieces are still consumed and timed but their bytes are
// dropped.
constexpr std::size_t Backlog = 64 * 1024; // log output dropped while nobody reads the terminal

sim::DeviceTerminalSettings terminalSettings(const ZelSimOptions& o) {
    sim::DeviceTerminalSettings s;
    s.linkPath = o.linkPath;
    s.sysfsRoot = o.sysfsRoot;
    // An empty --usb-serial falls back to ZEL0001.
    s.usb = {"1209", "0a02", "ZEL-SIM", "Line test device", o.usbSerial.empty() ? "ZEL0001" : o.usbSerial, 0};
    return s;
}

} // namespace

ZelSimulator::ZelSimulator(ZelSimOptions options, Console console)
    : options_(std::move(options)), console_(std::move(console)), terminal_(terminalSettings(options_)),
      reset_(options_.reset) {
    // Without --seed, the clock's tick count seeds the run, cut down to unsigned by the cast.
    if (!options_.seedGiven)
        options_.seed = static_cast<unsigned>(sim::Clock::now().time_since_epoch().count());
}

bool ZelSimulator::start(std::string& error) {
    if (!options_.scriptPath.empty()) {
        std::ifstream file(options_.scriptPath, std::ios::binary);
        if (!file) {
            error = options_.scriptPath + ": " + std::strerror(errno);
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        // script_ keeps the parsed pieces, so each power-on plays the script from its start.
        if (!parseScript(text.str(), script_, error)) {
            error = options_.scriptPath + ": " + error;
            return false;
        }
    }
    powerOn(sim::Clock::now());
    if (!terminal_.plug(error))
        return false;
    path_ = terminal_.path();
    // Without --log this succeeds; otherwise the log file must open.
    return options_.logPath.empty() || log_.open(options_.logPath, error);
}

// Everything as after power-on: the state, the command input and the log from its beginning.
void ZelSimulator::powerOn(sim::TimePoint now) {
    // device_ is assigned in place, so the new RandomRun's reference to it points at the fresh
    // state.
    device_ = ZelDevice();
    input_ = CommandInput();
    tracker_ = FrameTracker();
    answers_.clear();
    output_.clear();
    piece_.reset();
    restartAsked_ = false;
    lastPiece_ = now;
    if (options_.scriptPath.empty())
        source_ = std::make_unique<RandomRun>(
            device_, RandomRun::Settings{options_.seed, options_.interval, options_.splitDelay, 15});
    else
        source_ = std::make_unique<ScriptSource>(script_, options_.loop);
}

std::string ZelSimulator::terminalPath() const {
    std::lock_guard lock(pathMutex_);
    return path_;
}

int ZelSimulator::run(int stopFd, int resetFd) {
    lastPiece_ = sim::Clock::now();
    for (;;) {
        const bool running = reset_.phase() == sim::ResetCycle::Phase::Running;
        if (running) {
            writeDuePieces(sim::Clock::now());
            releaseAnswers();
        }
        int err = 0;
        // EIO from the flush does not end the run; any other flush error does.
        if (terminal_.plugged() && !output_.flush(terminal_.master(), err) && err != EIO) {
            report(std::string("terminal: ") + std::strerror(err));
            return 1;
        }
        // A restart waits until all queued answers, including AT@00's own, have been moved into
        // the output.
        if (restartAsked_ && answers_.empty()) {
            restartAsked_ = false;
            report("restarting");
            reset_.start(sim::Clock::now());
        }
        if (!stepReset(sim::Clock::now()))
            return 1;
        // POLLOUT is asked only while output is pending, so poll does not wake at once with
        // nothing to write.
        short events = static_cast<short>(POLLIN | (output_.empty() ? 0 : POLLOUT));
        pollfd fds[3] = {
            {stopFd, POLLIN, 0}, {terminal_.plugged() ? terminal_.master() : -1, events, 0}, {resetFd, POLLIN, 0}};
        // During a restart the wait ends at the reset deadline instead of at the next piece.
        auto due = reset_.phase() == sim::ResetCycle::Phase::Running ? nextPieceDue() : reset_.deadline();
        if (::poll(fds, 3, sim::pollTimeout(due, sim::Clock::now())) < 0 && errno != EINTR)
            return 1;
        // Any event on stopFd ends the run with 0.
        if (fds[0].revents)
            return 0;
        if (fds[2].revents) {
            sim::drainDescriptor(resetFd);
            report("restarting");
            reset_.start(sim::Clock::now());
        }
        // Input is read only while running; during a restart the bytes stay unread.
        if ((fds[1].revents & POLLIN) && reset_.phase() == sim::ResetCycle::Phase::Running)
            readTerminal();
    }
}

bool ZelSimulator::stepReset(sim::TimePoint now) {
    using Step = sim::DeviceTerminal::RestartStep;
    const Step step =
        terminal_.followRestart(reset_, now, output_.pending(), [this](const std::string& line) { report(line); });
    // Output buffered for a terminal that has gone is dropped, so it is not sent to the returning
    // one.
    if (step == Step::Gone)
        output_.clear();
    if (step != Step::Back)
        return step != Step::Failed;
    {
        std::lock_guard lock(pathMutex_);
        path_ = terminal_.path();
    }
    // After coming back, the device starts as at power-on, and the script or the random run (same
    // seed) plays from its beginning.
    powerOn(now);
    report("back on " + terminal_.path());
    return true;
}

void ZelSimulator::readTerminal() {
    char buf[4096];
    ssize_t n = ::read(terminal_.master(), buf, sizeof buf);
    // Read errors and end of file are ignored; the next poll tries again.
    if (n <= 0)
        return;
    std::string_view bytes(buf, static_cast<std::size_t>(n));
    log_.record("tty>", bytes);
    for (char c : bytes)
        if (auto line = input_.feed(c, answers_))
            command(*line);
}

void ZelSimulator::command(const std::string& text) {
    // Each finished command line queues the answer first, even an unknown command. For AT@00
    // nothing else follows, and the restart waits for these answers.
    answers_ += CommandInput::Answer;
    if (ZelDevice::restarts(text)) {
        restartAsked_ = true;
        return;
    }
    for (const auto& message : device_.command(text))
        answers_ += message + "\r\n";
}

std::optional<sim::TimePoint> ZelSimulator::nextPieceDue() {
    if (!piece_ && source_)
        piece_ = source_->next();
    if (!piece_)
        return std::nullopt;
    // The delay counts from when the previous piece was due, not from when it was written, so
    // lateness does not build up.
    return lastPiece_ + piece_->delay;
}

void ZelSimulator::writeDuePieces(sim::TimePoint now) {
    // Writes every piece already due in one pass, each piece's due time becoming the base for the
    // next.
    for (auto due = nextPieceDue(); due && *due <= now; due = nextPieceDue()) {
        lastPiece_ = *due;
        if (output_.pending() < Backlog) {
            log_.record("tty<", piece_->bytes);
            output_.append(piece_->bytes);
            // The tracker joins split pieces, so device_.follow sees only whole frames.
            tracker_.feed(piece_->bytes);
            for (const auto& frame : tracker_.takeFrames())
                device_.follow(frame);
        }
        piece_.reset();
    }
}

void ZelSimulator::releaseAnswers() {
    // Answers are held while a frame is half written, so a reply never lands between the two
    // halves of a split frame.
    if (answers_.empty() || tracker_.insideFrame())
        return;
    log_.record("tty<", answers_);
    output_.append(answers_);
    tracker_.feed(answers_);
    // Frames in the answers are not followed, because command already changed device_ for them.
    tracker_.takeFrames(); // the device's own reports of its state
    answers_.clear();
}

void ZelSimulator::report(const std::string& line) {
    log_.note(line);
    if (console_)
        console_(line);
}

} // namespace zelsim
