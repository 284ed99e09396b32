#include "transfer/FirmwareLoader.h"

#include "transfer/Cp1251Text.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

#include <algorithm>

namespace transfer {
namespace {
constexpr std::string_view Cr = "\r";
}

FirmwareLoader::FirmwareLoader(Host host, TimerFactory& timers, std::filesystem::path baseDir)
    : host_(std::move(host)), baseDir_(std::move(baseDir)),
      replyTimer_(timers.create("TimerXmodemReply", [this] { replyTimedOut(); })),
      // The answerer writes from the reading thread and may outlive the loader: it keeps the console.
      answerer_(
          std::make_shared<AckAnswerer>([host = Host{host_.console, {}}](const std::uint8_t* data, std::size_t size) {
              return hostWrite(host, data, size);
          })) {}

void FirmwareLoader::chooseFirmwareFile(const std::filesystem::path& path) {
    tab_.fileText = path.string();
    std::string error;
    const auto size = fileSize(path, error);
    if (size)
        tab_.sizeText = std::to_string(*size);
    hostChanged(host_);
    if (!size)
        hostMessage(host_, error);
}

void FirmwareLoader::enterTab() {
    tab_.fileText.clear();
    tab_.sizeText.clear();
    tab_.repeatText.clear();
    repeats_ = 0;
    hostChanged(host_);
}

// Checks the boxes and sets the block counts; false after the message when nothing can be sent.
bool FirmwareLoader::prepare() {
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

bool FirmwareLoader::startFlashing(GroupPosition position) {
    position_ = position;
    if (!prepare())
        return false;
    tab_.pageControlEnabled = false;
    answerer_->discard();
    flashingActive_ = false;
    transferStarted_ = false;
    blockNumber_ = 1;
    nextBlockIndex_ = 1;
    ahead_.reset();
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
    blockRepeats_ = 0;
    canSeen_ = false;
    const bool written = sendBlock(Request::Next);
    flashingActive_ = true;
    tab_.blockGaugeMax = totalBlocks_;
    tab_.blockGaugePosition = 0;
    tab_.numberGaugePosition = 0;
    tab_.gaugesVisible = true;
    tab_.repeatText.clear();
    repeats_ = 0;
    hostChanged(host_);
    if (!written)
        abort(text::FlashWriteFailed);
    else if (flashingActive_ && !transferStarted_)
        awaitReply();
    return true;
}

// The block of index nextBlockIndex_, numbered blockNumber_.
xmodem::Block FirmwareLoader::readNextBlock() {
    std::size_t count = xmodem::DataSize;
    if (nextBlockIndex_ == totalBlocks_ && lastBlockBytes_ != 0)
        count = static_cast<std::size_t>(lastBlockBytes_);
    std::array<std::uint8_t, xmodem::DataSize> data{};
    const std::size_t got = file_.read(data.data(), count);
    return xmodem::buildBlock(blockNumber_, data.data(), got);
}

// Waits for the modem's answer to the block just sent, with the next block armed for its ACK.
void FirmwareLoader::awaitReply() {
    replyTimer_->start(limits_.replyTimeout);
    if (nextBlockIndex_ > totalBlocks_)
        return; // the last block: its ACK brings the EOT
    if (!ahead_)
        ahead_ = readNextBlock();
    answerer_->arm(*ahead_);
}

// Builds or repeats the block and writes it, unless `answer` says the answerer already wrote
// it; false when the write failed.
bool FirmwareLoader::sendBlock(Request request, AckAnswerer::Answer answer) {
    if (request == Request::Next) {
        block_ = ahead_ ? *ahead_ : readNextBlock();
        ahead_.reset();
        tab_.sentText = std::to_string(nextBlockIndex_);
        blockNumber_ = static_cast<std::uint8_t>(blockNumber_ + 1);
        ++nextBlockIndex_;
    } else {
        tab_.repeatText = std::to_string(++repeats_);
    }
    tab_.blockGaugePosition = std::min(nextBlockIndex_, totalBlocks_);
    tab_.numberGaugePosition = blockNumber_;
    hostChanged(host_);
    if (answer == AckAnswerer::Answer::Sent)
        return true;
    if (answer == AckAnswerer::Answer::WriteFailed)
        return false;
    return write(block_.data(), block_.size());
}

bool FirmwareLoader::write(const std::uint8_t* data, std::size_t size) {
    return hostWrite(host_, data, size);
}

// Two CAN bytes in a row, within a delivery or across two, cancel the upload.
bool FirmwareLoader::cancelled(const std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        const bool can = data[i] == xmodem::CanByte;
        if (can && canSeen_)
            return true;
        canSeen_ = can;
    }
    return false;
}

void FirmwareLoader::processInput(const std::uint8_t* data, std::size_t size) {
    // Read before "Прошить" but handed over after it: a reply to no block of this upload.
    if (answerer_->deliveringStale())
        return;
    // Only a chunk with an ACK and no CAN can have been answered, and only while flashing.
    const AckAnswerer::Answer answer = answerer_->takeAnswer();
    if (flashingActive_ && cancelled(data, size)) {
        abort(text::FlashCancelled);
        return;
    }
    switch (xmodem::scanReply(data, size)) {
    case xmodem::Reply::None:
        return;
    case xmodem::Reply::Nak:
        if (!flashingActive_) {
            modemReady();
            return;
        }
        repeatBlock(text::FlashRejected);
        return;
    case xmodem::Reply::Ack:
        if (!flashingActive_)
            return; // the answer to EOT
        transferStarted_ = true;
        blockRepeats_ = 0;
        if (nextBlockIndex_ - 1 == totalBlocks_) {
            complete();
        } else if (!sendBlock(Request::Next, answer)) {
            abort(text::FlashWriteFailed);
        } else {
            awaitReply();
        }
        return;
    }
}

// Sends the last block again, or ends the upload with `reason` once its repeats are spent.
void FirmwareLoader::repeatBlock(std::string_view reason) {
    if (blockRepeats_ >= limits_.repeats) {
        abort(reason);
        return;
    }
    ++blockRepeats_;
    hostPrint(host_, toCp1251(text::RepeatBlock), colour::Red);
    hostPrint(host_, Cr, colour::Red);
    if (!sendBlock(Request::Repeat)) {
        abort(text::FlashWriteFailed);
        return;
    }
    awaitReply();
}

void FirmwareLoader::replyTimedOut() {
    replyTimer_->stop();
    // An ACK read but not yet handed over was answered already; its delivery restarts the wait.
    if (answerer_->disarm())
        return;
    if (flashingActive_)
        repeatBlock(text::FlashNoAnswer);
}

void FirmwareLoader::abort(std::string_view reason) {
    hostMessage(host_, end(reason));
}

std::string FirmwareLoader::portLost() {
    if (!flashingActive_)
        return {};
    return end(text::FlashPortLost);
}

// Ends the upload early; the message naming the block and the file.
std::string FirmwareLoader::end(std::string_view reason) {
    replyTimer_->stop();
    answerer_->disarm();
    const std::int32_t block = nextBlockIndex_ - 1;
    flashingActive_ = false;
    transferStarted_ = false;
    file_.close();
    tab_.flashButtonVisible = false; // until the modem says it is ready again
    tab_.blockGaugePosition = 0;
    tab_.numberGaugePosition = 0;
    tab_.gaugesVisible = false;
    tab_.pageControlEnabled = true;
    hostPrint(host_, toCp1251(reason), colour::Red);
    hostPrint(host_, Cr, colour::Red);
    hostChanged(host_);
    std::string message(reason);
    message += " (блок " + std::to_string(block) + ").\n";
    if (position_.count > 0) {
        message += text::FlashGroupFile;
        message +=
            std::to_string(position_.index) + std::string(text::FlashGroupOf) + std::to_string(position_.count) + ": ";
    } else {
        message += text::FlashFileLabel;
    }
    message += tab_.fileText;
    if (failed_)
        failed_();
    return message;
}

void FirmwareLoader::modemReady() {
    hostPrint(host_, toCp1251(text::ModemReady), colour::Ready);
    hostPrint(host_, Cr, colour::Ready);
    tab_.flashButtonVisible = true;
    tab_.groupButtonVisible = true;
    hostChanged(host_);
}

void FirmwareLoader::complete() {
    replyTimer_->stop();
    answerer_->disarm();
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
    if (!write(&eot, 1))
        hostMessage(host_, std::string(text::WriteFailed));
    if (completed_)
        completed_();
}

} // namespace transfer
