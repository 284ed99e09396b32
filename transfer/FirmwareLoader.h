// Uploads one firmware file to the modem over XMODEM (checksum form). The modem drives the
// exchange: its first NAK makes the upload possible, each ACK brings the next block, a NAK
// repeats the last block sent (block 1 included), the ACK of the last block brings one EOT.
// Every wait ends: a block unanswered for the reply time is sent again, and after ten repeats
// of one block, two CAN bytes or a failed write the upload ends with a message naming the file,
// and the tabs are usable again. The window hands it every delivery while the programming tab
// is selected and shows tab() whenever Host::changed is called. The next block is read from the
// file ahead and armed in answerer(), which the window lets see every chunk on its reading
// thread, so an ACK is answered without waiting for the window.
#pragma once

#include "transfer/AckAnswerer.h"
#include "transfer/ByteFile.h"
#include "transfer/Host.h"
#include "transfer/Timer.h"
#include "transfer/XmodemBlock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace transfer {

// The controls of the "ПРОГРАММИРОВАНИЕ МОДЕМА" tab the loader reads and fills (UTF-8).
struct FirmwareTab {
    std::string fileText;            // "Имя файла:" (Edit7)
    std::string sizeText;            // "Размер:" (Edit8)
    std::string sentText;            // "Количество переданных пакетов:" (Edit9)
    std::string totalText;           // "Всего пакетов:" (Edit10)
    std::string repeatText;          // "Количество повторов:" (Edit11), empty until the first repeat
    bool flashButtonVisible = false; // "Прошить"
    bool groupButtonVisible = false; // "Прошить группу файлов"
    bool pageControlEnabled = true;  // the main window's tabs
    bool gaugesVisible = false;
    std::int32_t blockGaugeMax = 0;       // Gauge2: 0 .. total blocks
    std::int32_t blockGaugePosition = 0;  //   the index of the next block, at most the maximum
    std::int32_t numberGaugePosition = 0; // Gauge3: 0 .. 255, the next block number
};

// How long the loader waits for the modem: XMODEM's ten seconds per reply and ten repeats.
struct XmodemLimits {
    Millis replyTimeout{10000};
    int repeats = 10;
};

// Which file of a group is being sent (1-based); 0 of 0 for a single file.
struct GroupPosition {
    std::size_t index = 0;
    std::size_t count = 0;
};

class FirmwareLoader {
  public:
    // The reply timer comes from `timers` as TimerXmodemReply.
    FirmwareLoader(Host host, TimerFactory& timers, std::filesystem::path baseDir);
    FirmwareLoader(const FirmwareLoader&) = delete;
    FirmwareLoader& operator=(const FirmwareLoader&) = delete;

    // "Выбрать файл" after the dialog returned `path`.
    void chooseFirmwareFile(const std::filesystem::path& path);
    void setFileText(std::string text) { tab_.fileText = std::move(text); }
    void setSizeText(std::string text) { tab_.sizeText = std::move(text); }
    // "Прошить": sends block 1 at once; false (after its message) when no upload started.
    bool startFlashing(GroupPosition position = {});
    // One delivery of the modem's replies.
    void processInput(const std::uint8_t* data, std::size_t size);
    // Selecting the programming tab empties the name, size and repeat boxes.
    void enterTab();
    // Runs after each completed upload (the group's pause before its next file).
    void setCompletionHandler(std::function<void()> handler) { completed_ = std::move(handler); }
    // Runs when an upload ends early, before its message is shown.
    void setFailureHandler(std::function<void()> handler) { failed_ = std::move(handler); }
    // The port's device went away: an upload under way ends as any early end does (its
    // failure handler runs), so nothing is sent when the port opens anew. Returns the message
    // to show (empty when no upload ran); the caller shows it.
    std::string portLost();
    void setLimits(XmodemLimits limits) { limits_ = limits; }
    const XmodemLimits& limits() const { return limits_; }

    bool flashing() const { return flashingActive_; }
    const FirmwareTab& tab() const { return tab_; }
    const xmodem::Block& lastBlock() const { return block_; }
    // Writes the next block the moment an ACK is read (through the Host's write, from the
    // reading thread); see AckAnswerer.
    const std::shared_ptr<AckAnswerer>& answerer() const { return answerer_; }

  private:
    enum class Request { Next, Repeat };
    bool prepare();
    bool sendBlock(Request request, AckAnswerer::Answer answer = AckAnswerer::Answer::None);
    xmodem::Block readNextBlock();
    void awaitReply();
    bool write(const std::uint8_t* data, std::size_t size);
    bool cancelled(const std::uint8_t* data, std::size_t size);
    void repeatBlock(std::string_view reason);
    void replyTimedOut();
    void complete();
    void abort(std::string_view reason);
    std::string end(std::string_view reason);
    void modemReady();

    Host host_;
    std::filesystem::path baseDir_;
    FirmwareTab tab_;
    InputFile file_;
    xmodem::Block block_{};
    std::optional<xmodem::Block> ahead_; // the block after block_, read ahead
    std::uint8_t blockNumber_ = 1;
    std::int32_t totalBlocks_ = 0;
    std::int32_t nextBlockIndex_ = 1;
    std::int32_t lastBlockBytes_ = 0;
    std::int32_t repeats_ = 0;
    bool flashingActive_ = false;
    bool transferStarted_ = false;
    bool canSeen_ = false; // the last byte received was a CAN
    int blockRepeats_ = 0; // repeats of the block last sent
    GroupPosition position_;
    XmodemLimits limits_;
    std::unique_ptr<Timer> replyTimer_;
    std::shared_ptr<AckAnswerer> answerer_;
    std::function<void()> completed_;
    std::function<void()> failed_;
};

} // namespace transfer
