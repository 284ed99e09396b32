// The sender's data phase: start on acceptance, one packet per pump tick after each
// acknowledgement, the packet time-out with the shared retry budget, the end and cancel.
#include "transfer/FileSender.h"

#include "transfer/Cp1251Text.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

#include <algorithm>

namespace transfer {
namespace {
constexpr Millis PumpInterval{10};
constexpr Millis ElapsedInterval{1000};
constexpr std::string_view Cr = "\r";
} // namespace

void FileSender::startSending() {
    // A new acceptance starts over: whatever was running stops first, so a restart that fails
    // leaves nothing sending.
    stopTransfer();
    std::int32_t size = 0;
    if (!openSendFile(size)) {
        hostChanged(host_);
        return;
    }
    sentPacketNumber_ = 0;
    nextPacketReady_ = true;
    awaitingAck_ = false;
    size_ = size;
    lastPacketSize_ = static_cast<std::uint32_t>(size) % frame::PacketDataSize;
    totalPackets_ = static_cast<std::uint32_t>(size) / frame::PacketDataSize;
    if (totalPackets_ == 0 && lastPacketSize_ == 0) {
        nextPacketReady_ = false;
        file_.close();
        log_.close();
        hostChanged(host_);
        hostMessage(host_, std::string(text::EmptyFile));
        return;
    }
    if (lastPacketSize_ != 0)
        ++totalPackets_;
    arm(*fileDataSend_, PumpInterval);
    showSendWindow();
}

// Opens the send file and the log and reads the size; false (after the message) when the
// transfer cannot start.
bool FileSender::openSendFile(std::int32_t& size) {
    std::string error;
    if (!file_.open(sendPath(), error)) {
        hostMessage(host_, error);
        return false;
    }
    hostPrint(host_, Cr, colour::Black);
    hostPrint(host_, toCp1251(text::SendBegin), colour::Magenta);
    hostPrint(host_, Cr, colour::Black);
    if (!log_.create(error)) {
        file_.close();
        hostMessage(host_, error);
        return false;
    }
    log_.header(tab_.fileText, tab_.sizeText);
    const auto parsed = parseCount(tab_.sizeText);
    if (!parsed) {
        file_.close();
        log_.close();
        hostMessage(host_, conversionError(tab_.sizeText));
        return false;
    }
    size = *parsed;
    return true;
}

void FileSender::showSendWindow() {
    window_.shown = true;
    window_.file = tab_.fileText;
    window_.size = tab_.sizeText;
    window_.gaugeMax = static_cast<std::int32_t>(totalPackets_);
    window_.gaugePosition = 0;
    window_.packets = std::to_string(totalPackets_);
    window_.packet.clear();
    window_.repeats.clear();
    stopwatch_.start();
    window_.elapsed = formatElapsed(Millis{0});
    timerTimeSendFile_->start(ElapsedInterval);
    hostChanged(host_);
}

void FileSender::sendNextPacket() {
    if (!nextPacketReady_)
        return;
    ++sentPacketNumber_;
    const bool last = sentPacketNumber_ == totalPackets_;
    // The size taken at the acceptance, so an edit of the box cannot change a running transfer.
    const std::size_t n =
        last ? static_cast<std::size_t>(size_) - frame::PacketDataSize * (totalPackets_ - 1) : frame::PacketDataSize;
    std::uint8_t* data = retransmitCopy_.data() + frame::PacketDataOffset;
    if (file_.read(data, n) != n) {
        // Only the file's own bytes go out: a file shorter than the size box ends the transfer.
        stopTransfer();
        log_.close();
        hostChanged(host_);
        hostMessage(host_, std::string(text::FileShorter) + tab_.fileText);
        return;
    }
    retransmitLength_ = n + frame::PacketOverhead;
    frame::framePacket({retransmitCopy_.data(), retransmitLength_}, sentPacketNumber_, n);
    nextPacketReady_ = false;
    awaitingAck_ = true;

    const bool written = hostWrite(host_, retransmitCopy_.data(), retransmitLength_);
    if (written)
        log_.packetSent(sentPacketNumber_);
    else
        log_.packetWriteFailed(last);
    window_.packet = std::to_string(sentPacketNumber_);
    window_.gaugePosition = static_cast<std::int32_t>(sentPacketNumber_);
    // A packet whose write failed goes out again on the packet time-out.
    arm(*timerSendSession_, settings_.answerTimeout);
    hostChanged(host_);
    if (!written)
        hostMessage(host_, std::string(text::WriteFailed));
}

void FileSender::resendLastPacket() {
    // A failed repeat still waits for the next time-out, so the repeat budget runs out and the
    // transfer ends with its message instead of waiting for good.
    const bool written = hostWrite(host_, retransmitCopy_.data(), retransmitLength_);
    arm(*timerSendSession_, settings_.answerTimeout);
    if (!written)
        hostMessage(host_, std::string(text::ResendFailed));
}

void FileSender::ackReceived(std::span<const std::uint8_t> bytes) {
    const auto number = parseDigits(frame::fieldText(bytes, frame::PacketNumberOffset, frame::PacketNumberWidth));
    if (!awaitingAck_ || !number || static_cast<std::uint32_t>(*number) != sentPacketNumber_)
        return;
    timerSendSession_->stop();
    awaitingAck_ = false;
    if (sentPacketNumber_ == totalPackets_) {
        finishSending();
        return;
    }
    nextPacketReady_ = true;
    log_.packetGood();
}

void FileSender::finishSending() {
    fileDataSend_->stop();
    file_.close();
    log_.packetGood();
    log_.finish();
    timerTimeSendFile_->stop();
    window_.shown = false;
    hostChanged(host_);
}

void FileSender::cancelSending() {
    // The peer is not told; an armed packet time-out still runs out and may repeat the packet.
    fileDataSend_->stop();
    file_.close();
    timerTimeSendFile_->stop();
    window_.shown = false;
    hostChanged(host_);
}

std::string FileSender::portLost() {
    const bool sending = window_.shown;
    const bool offering = fileNameSend_->active();
    stopTransfer();
    fileNameSend_->stop();
    retryCount_ = 0;
    // A cancelled transfer leaves its log open for a late acknowledgement; that is over too.
    if (sending)
        log_.stopped(text::SendPortLost);
    else
        log_.close();
    if (!sending && !offering)
        return {};
    hostChanged(host_);
    return std::string(text::SendPortLost);
}

void FileSender::packetTimedOut() {
    timerSendSession_->stop();
    if (assembler_.length() > 0) {
        // Part of an acknowledgement is held: drop it and repeat without counting.
        assembler_.clear();
        assembler_.setOpen(frame::Type::PacketAck, false);
        resendLastPacket();
        return;
    }
    if (!takeRetry()) {
        // The transfer is over: a late acknowledgement sends nothing more.
        stopTransfer();
        log_.close();
        hostChanged(host_);
        hostMessage(host_, std::string(text::NoAnswer));
        return;
    }
    resendLastPacket();
}

void FileSender::stopTransfer() {
    fileDataSend_->stop();
    timerSendSession_->stop();
    timerTimeSendFile_->stop();
    file_.close();
    nextPacketReady_ = false;
    awaitingAck_ = false;
    window_.shown = false;
}

} // namespace transfer
