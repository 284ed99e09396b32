#include "transfer/FirmwareLoader.h"

#include "transfer/Cp1251Text.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

#include <algorithm>

namespace transfer {
namespace {
constexpr std::string_view Cr = "\r";
}

FirmwareLoader::FirmwareLoader(Host host, std::filesystem::path baseDir)
    : host_(std::move(host)), baseDir_(std::move(baseDir))
{
}

void FirmwareLoader::chooseFirmwareFile(const std::filesystem::path& path)
{
    tab_.fileText = path.string();
    std::string error;
    const auto size = fileSize(path, error);
    if (size)
        tab_.sizeText = std::to_string(*size);
    hostChanged(host_);
    if (!size)
        hostMessage(host_, error);
}

void FirmwareLoader::enterTab()
{
    tab_.fileText.clear();
    tab_.sizeText.clear();
    tab_.repeatText.clear();
    repeats_ = 0;
    hostChanged(host_);
}

// Checks the boxes and sets the block counts; false after the message when nothing can be sent.
bool FirmwareLoader::prepare()
{
    if (tab_.fileText.empty()) {
        hostMessage(host_, std::string(text::NoFirmwareFile));
        return false;
    }
    const auto size = parseCount(tab_.sizeText);
    if (!size) {
        hostMessage(host_, conversionError(tab_.sizeText));
        return false;
    }
    lastBlockBytes_ = *size % static_cast<std::int32_t>(xmodem::DataSize);
    totalBlocks_ = *size / static_cast<std::int32_t>(xmodem::DataSize);
    if (totalBlocks_ == 0 && lastBlockBytes_ == 0) {
        hostMessage(host_, std::string(text::EmptyFile));
        return false;
    }
    if (lastBlockBytes_ != 0)
        ++totalBlocks_;
    return true;
}

bool FirmwareLoader::startFlashing()
{
    if (!prepare())
        return false;
    tab_.pageControlEnabled = false;
    flashingActive_ = false;
    transferStarted_ = false;
    blockNumber_ = 1;
    nextBlockIndex_ = 1;
    hostPrint(host_, toCp1251(text::FlashBegin), colour::Blue);
    hostPrint(host_, Cr, colour::Black);
    hostPrint(host_, toCp1251(std::string(text::FlashFile) + tab_.fileText), colour::Purple);
    hostPrint(host_, Cr, colour::Black);
    tab_.totalText = std::to_string(totalBlocks_);
    std::string error;
    const std::filesystem::path path(tab_.fileText);
    if (!file_.open(path.is_absolute() ? path : baseDir_ / path, error)) {
        // Nothing was sent: the tabs must not stay locked.
        tab_.pageControlEnabled = true;
        hostChanged(host_);
        hostMessage(host_, error);
        return false;
    }
    sendBlock(Request::Next);
    flashingActive_ = true;
    tab_.blockGaugeMax = totalBlocks_;
    tab_.blockGaugePosition = 0;
    tab_.numberGaugePosition = 0;
    tab_.gaugesVisible = true;
    tab_.repeatText.clear();
    repeats_ = 0;
    hostChanged(host_);
    return true;
}

void FirmwareLoader::sendBlock(Request request)
{
    if (request == Request::Next) {
        std::size_t count = xmodem::DataSize;
        if (nextBlockIndex_ == totalBlocks_ && lastBlockBytes_ != 0)
            count = static_cast<std::size_t>(lastBlockBytes_);
        std::array<std::uint8_t, xmodem::DataSize> data{};
        const std::size_t got = file_.read(data.data(), count);
        block_ = xmodem::buildBlock(blockNumber_, data.data(), got);
        tab_.sentText = std::to_string(nextBlockIndex_);
        blockNumber_ = static_cast<std::uint8_t>(blockNumber_ + 1);
        ++nextBlockIndex_;
    } else {
        tab_.repeatText = std::to_string(++repeats_);
    }
    tab_.blockGaugePosition = std::min(nextBlockIndex_, totalBlocks_);
    tab_.numberGaugePosition = blockNumber_;
    hostChanged(host_);
    write(block_.data(), block_.size());
}

// A failed write is reported and the upload goes on as if it had been sent.
void FirmwareLoader::write(const std::uint8_t* data, std::size_t size)
{
    if (!hostWrite(host_, data, size))
        hostMessage(host_, std::string(text::WriteFailed));
}

void FirmwareLoader::processInput(const std::uint8_t* data, std::size_t size)
{
    switch (xmodem::scanReply(data, size)) {
    case xmodem::Reply::None:
        return;
    case xmodem::Reply::Nak:
        if (!transferStarted_) {
            modemReady();
            return;
        }
        hostPrint(host_, toCp1251(text::RepeatBlock), colour::Red);
        hostPrint(host_, Cr, colour::Red);
        sendBlock(Request::Repeat);
        return;
    case xmodem::Reply::Ack:
        if (!flashingActive_)
            return; // the answer to EOT
        transferStarted_ = true;
        if (nextBlockIndex_ - 1 == totalBlocks_)
            complete();
        else
            sendBlock(Request::Next);
        return;
    }
}

void FirmwareLoader::modemReady()
{
    hostPrint(host_, toCp1251(text::ModemReady), colour::Ready);
    hostPrint(host_, Cr, colour::Ready);
    tab_.flashButtonVisible = true;
    tab_.groupButtonVisible = true;
    hostChanged(host_);
}

void FirmwareLoader::complete()
{
    transferStarted_ = false;
    hostPrint(host_, toCp1251(text::FlashDone), colour::Blue);
    hostPrint(host_, Cr, colour::Blue);
    tab_.flashButtonVisible = false;
    tab_.blockGaugePosition = 0;
    tab_.numberGaugePosition = 0;
    tab_.gaugesVisible = false;
    tab_.fileText.clear();
    tab_.sizeText.clear();
    tab_.sentText.clear();
    tab_.totalText.clear();
    tab_.repeatText.clear();
    repeats_ = 0;
    file_.close();
    tab_.pageControlEnabled = true;
    flashingActive_ = false;
    hostChanged(host_);
    const std::uint8_t eot = xmodem::EotByte;
    write(&eot, 1);
    if (completed_)
        completed_();
}

} // namespace transfer
