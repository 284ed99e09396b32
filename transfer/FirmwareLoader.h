// Uploads one firmware file to the modem over XMODEM (checksum form). The modem drives the
// exchange: its first NAK makes the upload possible, each ACK brings the next block, a NAK
// after the first ACK repeats the last block, the ACK of the last block brings one EOT.
// No time-out, no retry limit; the window hands it every delivery while the programming tab
// is selected and shows tab() whenever Host::changed is called.
#pragma once

#include "transfer/ByteFile.h"
#include "transfer/Host.h"
#include "transfer/XmodemBlock.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace transfer {

// The controls of the "ПРОГРАММИРОВАНИЕ МОДЕМА" tab the loader reads and fills (UTF-8).
struct FirmwareTab {
    std::string fileText;   // "Имя файла:" (Edit7)
    std::string sizeText;   // "Размер:" (Edit8)
    std::string sentText;   // "Количество переданных пакетов:" (Edit9)
    std::string totalText;  // "Всего пакетов:" (Edit10)
    std::string repeatText; // "Количество повторов:" (Edit11), empty until the first repeat
    bool flashButtonVisible = false; // "Прошить"
    bool groupButtonVisible = false; // "Прошить группу файлов"
    bool pageControlEnabled = true;  // the main window's tabs
    bool gaugesVisible = false;
    std::int32_t blockGaugeMax = 0;       // Gauge2: 0 .. total blocks
    std::int32_t blockGaugePosition = 0;  //   the index of the next block, at most the maximum
    std::int32_t numberGaugePosition = 0; // Gauge3: 0 .. 255, the next block number
};

class FirmwareLoader {
public:
    FirmwareLoader(Host host, std::filesystem::path baseDir);

    // "Выбрать файл" after the dialog returned `path`.
    void chooseFirmwareFile(const std::filesystem::path& path);
    void setFileText(std::string text) { tab_.fileText = std::move(text); }
    void setSizeText(std::string text) { tab_.sizeText = std::move(text); }
    // "Прошить": sends block 1 at once; false (after its message) when no upload started.
    bool startFlashing();
    // One delivery of the modem's replies.
    void processInput(const std::uint8_t* data, std::size_t size);
    // Selecting the programming tab empties the name, size and repeat boxes.
    void enterTab();
    // Runs after each completed upload (the group's pause before its next file).
    void setCompletionHandler(std::function<void()> handler) { completed_ = std::move(handler); }

    bool flashing() const { return flashingActive_; }
    const FirmwareTab& tab() const { return tab_; }
    const xmodem::Block& lastBlock() const { return block_; }

private:
    enum class Request { Next, Repeat };
    bool prepare();
    void sendBlock(Request request);
    void write(const std::uint8_t* data, std::size_t size);
    void complete();
    void modemReady();

    Host host_;
    std::filesystem::path baseDir_;
    FirmwareTab tab_;
    InputFile file_;
    xmodem::Block block_{};
    std::uint8_t blockNumber_ = 1;
    std::int32_t totalBlocks_ = 0;
    std::int32_t nextBlockIndex_ = 1;
    std::int32_t lastBlockBytes_ = 0;
    std::int32_t repeats_ = 0;
    bool flashingActive_ = false;
    bool transferStarted_ = false;
    std::function<void()> completed_;
};

} // namespace transfer
