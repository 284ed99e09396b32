// The device simulator as a whole: a pseudo-terminal (with its link and, if asked, a fake USB
// tree), the device's state and command input, and its log written from a script or a random
// run. Echoes and answers are written between frames, never inside one. A restart ("AT@00"
// after its "OK", or the reset descriptor) drops the terminal, keeps it away for the chosen
// time and brings the device back on a new one, its log starting again as after power-on.
// run() may be called on any thread and owns everything but terminalPath(), which any thread
// may call; run() returns when `stopFd` becomes readable.
#pragma once

#include "CommandInput.h"
#include "DeviceTerminal.h"
#include "FrameTracker.h"
#include "OutputBuffer.h"
#include "ResetCycle.h"
#include "StreamSource.h"
#include "TrafficLog.h"
#include "ZelDevice.h"
#include "ZelOptions.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace zelsim {

class ZelSimulator {
  public:
    using Console = std::function<void(std::string_view line)>;

    ZelSimulator(ZelSimOptions options, Console console);

    // Opens the pseudo-terminal, the link and the log, and reads the script.
    bool start(std::string& error);
    // `resetFd` (a signalfd or a non-blocking eventfd, or -1) restarts the device when readable.
    int run(int stopFd, int resetFd = -1);

    std::string terminalPath() const; // the current terminal, or the last one while away
    unsigned seed() const { return options_.seed; }

  private:
    void powerOn(sim::TimePoint now);
    void readTerminal();
    void command(const std::string& text);
    void writeDuePieces(sim::TimePoint now);
    void releaseAnswers();
    std::optional<sim::TimePoint> nextPieceDue();
    bool stepReset(sim::TimePoint now);
    void report(const std::string& line);

    ZelSimOptions options_;
    Console console_;
    std::vector<Piece> script_;
    sim::DeviceTerminal terminal_;
    sim::ResetCycle reset_;
    sim::TrafficLog log_;
    ZelDevice device_;
    CommandInput input_;
    std::unique_ptr<StreamSource> source_;
    std::optional<Piece> piece_;
    sim::TimePoint lastPiece_{};
    FrameTracker tracker_;
    std::string answers_; // echo and answers waiting for the end of a frame
    bool restartAsked_ = false;
    sim::OutputBuffer output_;
    mutable std::mutex pathMutex_;
    std::string path_;
};

} // namespace zelsim
