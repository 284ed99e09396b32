// One instance's file transfer: the frame assembler shared by both roles, the sender and the
// receiver. The window hands it every delivery received while the file-transfer tab is
// selected; the type of each complete frame decides which role handles it.
//
// Wiring: Host::write is WritePort, Host::print is TerminalPrint, Host::message shows a modal
// box, Host::changed refreshes the send and receive windows from sender().window() and
// receiver().window(). Timers come from `timers` by name: FileNameSend, TimerSendSession,
// FileDataSend, TimerTimeSendFile (sender), TimerReceiveAll, TimerReseiveFile (receiver).
// Files live under `baseDir` (the start-up directory): Logs/FileLog.atl, ReseiveFile/.
// Everything runs on one thread.
#pragma once

#include "transfer/FileReceiver.h"
#include "transfer/FileSender.h"
#include "transfer/FrameAssembler.h"
#include "transfer/Host.h"
#include "transfer/Settings.h"
#include "transfer/Timer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

class FileTransfer final : private FrameSink {
  public:
    FileTransfer(Host host, TimerFactory& timers, const Clock& clock, std::filesystem::path baseDir);
    FileTransfer(const FileTransfer&) = delete;
    FileTransfer& operator=(const FileTransfer&) = delete;

    // One delivery of received bytes.
    void processInput(const std::uint8_t* data, std::size_t size);
    // Entering the file-transfer tab: empty assembler, no open frame, retry budget restored.
    void enterTab();
    // The port's device went away: what either role was doing ends (see FileSender::portLost,
    // FileReceiver::portLost) and a frame half received is dropped. Returns the messages to
    // show, in order; none when nothing was under way.
    std::vector<std::string> portLost();

    // The two time-out boxes; a text that is not a positive whole number shows the
    // conversion error and leaves the setting unchanged (returns false).
    bool setAnswerTimeout(std::string_view text);
    bool setFrameTimeout(std::string_view text);
    const Settings& settings() const { return settings_; }

    FileSender& sender() { return sender_; }
    FileReceiver& receiver() { return receiver_; }
    const FrameAssembler& assembler() const { return assembler_; }

  private:
    void frameOpened(frame::Type type) override;
    void frameComplete(frame::Type type, std::span<const std::uint8_t> bytes) override;
    void frameDropped() override;
    bool setTimeout(std::string_view text, Millis& setting);

    Host host_;
    Settings settings_;
    FrameAssembler assembler_;
    FileSender sender_;
    FileReceiver receiver_;
};

} // namespace transfer
