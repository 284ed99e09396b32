// The device simulator as a whole: a pseudo-terminal, the device's state and command input,
// and its log written from a script or a random run. Echoes and answers are written between
// frames, never inside one. run() may be called on any thread; it returns when `stopFd`
// becomes readable.
#pragma once

#include "CommandInput.h"
#include "FrameTracker.h"
#include "OutputBuffer.h"
#include "PseudoTerminal.h"
#include "StableLink.h"
#include "StreamSource.h"
#include "TrafficLog.h"
#include "ZelDevice.h"
#include "ZelOptions.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zelsim {

class ZelSimulator {
  public:
    using Console = std::function<void(std::string_view line)>;

    ZelSimulator(ZelSimOptions options, Console console);

    // Opens the pseudo-terminal, the link and the log, and reads the script.
    bool start(std::string& error);
    int run(int stopFd);

    const std::string& terminalPath() const { return pty_.slavePath(); }
    unsigned seed() const { return options_.seed; }

  private:
    void readTerminal();
    void command(const std::string& text);
    void writeDuePieces(sim::TimePoint now);
    void releaseAnswers();
    std::optional<sim::TimePoint> nextPieceDue();

    ZelSimOptions options_;
    Console console_;
    sim::PseudoTerminal pty_;
    sim::StableLink link_;
    sim::TrafficLog log_;
    ZelDevice device_;
    CommandInput input_;
    std::unique_ptr<StreamSource> source_;
    std::optional<Piece> piece_;
    sim::TimePoint lastPiece_{};
    FrameTracker tracker_;
    std::string answers_; // echo and answers waiting for the end of a frame
    sim::OutputBuffer output_;
};

} // namespace zelsim
