#include "ZelSimulator.h"

#include "RandomRun.h"
#include "ScriptFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <unistd.h>

namespace zelsim {

namespace {
constexpr std::size_t Backlog = 64 * 1024; // log output dropped while nobody reads the terminal
} // namespace

ZelSimulator::ZelSimulator(ZelSimOptions options, Console console)
    : options_(std::move(options)), console_(std::move(console)) {
    if (!options_.seedGiven)
        options_.seed = static_cast<unsigned>(sim::Clock::now().time_since_epoch().count());
}

bool ZelSimulator::start(std::string& error) {
    if (options_.scriptPath.empty()) {
        source_ = std::make_unique<RandomRun>(
            device_, RandomRun::Settings{options_.seed, options_.interval, options_.splitDelay, 15});
    } else {
        std::ifstream file(options_.scriptPath, std::ios::binary);
        if (!file) {
            error = options_.scriptPath + ": " + std::strerror(errno);
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        std::vector<Piece> pieces;
        if (!parseScript(text.str(), pieces, error)) {
            error = options_.scriptPath + ": " + error;
            return false;
        }
        source_ = std::make_unique<ScriptSource>(std::move(pieces), options_.loop);
    }
    if (!pty_.open(error))
        return false;
    if (!options_.linkPath.empty() && !link_.create(options_.linkPath, pty_.slavePath(), error))
        return false;
    return options_.logPath.empty() || log_.open(options_.logPath, error);
}

int ZelSimulator::run(int stopFd) {
    lastPiece_ = sim::Clock::now();
    for (;;) {
        writeDuePieces(sim::Clock::now());
        releaseAnswers();
        int err = 0;
        if (!output_.flush(pty_.master(), err) && err != EIO) {
            if (console_)
                console_(std::string("terminal: ") + std::strerror(err));
            return 1;
        }
        pollfd fds[2] = {{stopFd, POLLIN, 0},
                         {pty_.master(), static_cast<short>(POLLIN | (output_.empty() ? 0 : POLLOUT)), 0}};
        int timeout = sim::pollTimeout(nextPieceDue(), sim::Clock::now());
        if (::poll(fds, 2, timeout) < 0 && errno != EINTR)
            return 1;
        if (fds[0].revents)
            return 0;
        if (fds[1].revents & POLLIN)
            readTerminal();
    }
}

void ZelSimulator::readTerminal() {
    char buf[4096];
    ssize_t n = ::read(pty_.master(), buf, sizeof buf);
    if (n <= 0)
        return;
    std::string_view bytes(buf, static_cast<std::size_t>(n));
    log_.record("tty>", bytes);
    for (char c : bytes)
        if (auto line = input_.feed(c, answers_))
            command(*line);
}

void ZelSimulator::command(const std::string& text) {
    answers_ += CommandInput::Answer;
    for (const auto& message : device_.command(text))
        answers_ += message + "\r\n";
}

std::optional<sim::TimePoint> ZelSimulator::nextPieceDue() {
    if (!piece_ && source_)
        piece_ = source_->next();
    if (!piece_)
        return std::nullopt;
    return lastPiece_ + piece_->delay;
}

void ZelSimulator::writeDuePieces(sim::TimePoint now) {
    for (auto due = nextPieceDue(); due && *due <= now; due = nextPieceDue()) {
        lastPiece_ = *due;
        if (output_.pending() < Backlog) {
            log_.record("tty<", piece_->bytes);
            output_.append(piece_->bytes);
            tracker_.feed(piece_->bytes);
            for (const auto& frame : tracker_.takeFrames())
                device_.follow(frame);
        }
        piece_.reset();
    }
}

void ZelSimulator::releaseAnswers() {
    if (answers_.empty() || tracker_.insideFrame())
        return;
    log_.record("tty<", answers_);
    output_.append(answers_);
    tracker_.feed(answers_);
    tracker_.takeFrames(); // the device's own reports of its state
    answers_.clear();
}

} // namespace zelsim
