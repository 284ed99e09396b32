// The sending side of a file transfer: the offer, the data packets pumped every 10 ms after
// the acceptance, acknowledgements, time-outs with the retry budget, cancel and the log.
// Whatever ends a transfer early (the give-up, an acceptance whose restart fails, a file
// shorter than its size box) stops the pump and the timers, closes the send window and shows
// its message; only the file's own bytes are ever sent.
#pragma once

#include "transfer/ByteFile.h"
#include "transfer/ElapsedTime.h"
#include "transfer/FrameAssembler.h"
#include "transfer/FrameFormat.h"
#include "transfer/Host.h"
#include "transfer/SenderLog.h"
#include "transfer/Settings.h"
#include "transfer/Timer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace transfer {

// The controls of the file-transfer tab the sender reads and fills (UTF-8).
struct SendTab {
    std::string fileText; // "Имя файла: " (Edit5), the full path
    std::string sizeText; // "Размер:" (Edit6), decimal bytes
};

// The send progress window "Передача файла".
struct SendWindow {
    bool shown = false;
    std::string file;    // "Файл:"
    std::string size;    // "Размер:"
    std::string packets; // "Количество пакетов:"
    std::string packet;  // "Пакет №:"
    std::string repeats; // "Количество повторов:" (emptied at the start, never filled)
    std::string elapsed; // "Время передачи:" hh:mm:ss
    std::int32_t gaugeMax = 0;
    std::int32_t gaugePosition = 0;
};

class FileSender {
  public:
    FileSender(const Host& host, TimerFactory& timers, const Clock& clock, const Settings& settings,
               FrameAssembler& assembler, std::filesystem::path baseDir);

    // "Выбрать файл" after the dialog returned `path`: fills the tab and the announcement fields.
    void chooseSendFile(const std::filesystem::path& path);
    // The user edited a box of the tab.
    void setFileText(std::string text);
    void setSizeText(std::string text);
    // "Передать файл".
    void offer();
    // "Отмена " of the send window.
    void cancelSending();
    // "Просмотр протокола передачи последнего файла".
    void showTransferLog();
    // The port's device went away: an offer awaiting its answer or a transfer ends, with every
    // timer of the sender, so that nothing is sent again when the port opens anew. Returns the
    // message to show (empty when nothing was under way); the caller shows it.
    std::string portLost();

    // Complete frames addressed to the sender.
    void answerReceived(std::span<const std::uint8_t> bytes);
    void ackReceived(std::span<const std::uint8_t> bytes);
    void reportReceived(std::span<const std::uint8_t> bytes);

    void resetRetries() { retryCount_ = 0; }
    std::uint8_t retryCount() const { return retryCount_; }

    const SendTab& tab() const { return tab_; }
    const SendWindow& window() const { return window_; }
    const frame::NameField& announcedName() const { return announcedName_; }
    const frame::SizeField& announcedSize() const { return announcedSize_; }

  private:
    void sendAnnouncement();
    void startSending();
    bool openSendFile(std::int32_t& size);
    void showSendWindow();
    void sendNextPacket();
    void resendLastPacket();
    void finishSending();
    void stopTransfer();
    void announcementTimedOut();
    void packetTimedOut();
    bool takeRetry();
    void elapsedTick();
    std::filesystem::path sendPath() const;

    const Host& host_;
    const Settings& settings_;
    FrameAssembler& assembler_;
    std::filesystem::path baseDir_;
    SenderLog log_;
    Stopwatch stopwatch_;
    InputFile file_;

    SendTab tab_;
    SendWindow window_;
    frame::NameField announcedName_{};
    frame::SizeField announcedSize_{};

    std::int32_t size_ = 0;
    std::uint32_t sentPacketNumber_ = 0;
    std::uint32_t totalPackets_ = 0;
    std::uint32_t lastPacketSize_ = 0;
    bool nextPacketReady_ = false;
    bool awaitingAck_ = false;
    std::uint8_t retryCount_ = 0;
    std::vector<std::uint8_t> retransmitCopy_;
    std::size_t retransmitLength_ = 0;

    std::unique_ptr<Timer> fileNameSend_;
    std::unique_ptr<Timer> timerSendSession_;
    std::unique_ptr<Timer> fileDataSend_;
    std::unique_ptr<Timer> timerTimeSendFile_;
};

} // namespace transfer
