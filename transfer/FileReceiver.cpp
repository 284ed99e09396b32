// The receiver's offer, acceptance and refusal.
#include "transfer/FileReceiver.h"

#include "transfer/Cp1251Text.h"
#include "transfer/FrameFormat.h"
#include "transfer/ReceiveName.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

namespace transfer {
namespace {
constexpr Millis ElapsedInterval{1000};
}

FileReceiver::FileReceiver(const Host& host, TimerFactory& timers, const Clock& clock, const Settings& settings,
                           FrameAssembler& assembler, std::filesystem::path baseDir)
    : host_(host),
      settings_(settings),
      assembler_(assembler),
      baseDir_(std::move(baseDir)),
      stopwatch_(clock),
      timerReceiveAll_(timers.create("TimerReceiveAll", [this] { frameTimedOut(); })),
      timerReseiveFile_(timers.create("TimerReseiveFile", [this] { elapsedTick(); }))
{
}

void FileReceiver::announcementReceived(std::span<const std::uint8_t> bytes)
{
    timerReceiveAll_->stop();
    if (bytes.size() != frame::AnnouncementSize)
        return;
    window_.name = fromCp1251(frame::fieldText(bytes, frame::NameOffset, frame::NameWidth));
    window_.size = fromCp1251(frame::fieldText(bytes, frame::SizeOffset, frame::SizeWidth));
    window_.packet.clear();
    window_.packets.clear();
    window_.elapsed.clear();
    window_.gaugePosition = 0;
    window_.shown = true;
    hostChanged(host_);
}

void FileReceiver::acceptFile()
{
    const bool abandoned = endPrevious();
    const ReceiveName checked = receiveName(window_.name);
    if (!checked.refusal.empty()) {
        hostChanged(host_);
        hostMessage(host_, std::string(checked.refusal));
        return;
    }
    std::string error;
    const auto size = parseCount(window_.size);
    if (!file_.create(baseDir_ / directory() / checked.name, error) || !size) {
        file_.close(); // the file, when it was created, stays empty
        hostChanged(host_);
        hostMessage(host_, error.empty() ? conversionError(window_.size) : error);
        return;
    }
    lastPacketLength_ = static_cast<std::uint32_t>(*size) % frame::PacketDataSize;
    expectedPackets_ = *size / static_cast<std::int32_t>(frame::PacketDataSize);
    const bool empty = expectedPackets_ == 0 && lastPacketLength_ == 0;
    if (lastPacketLength_ != 0)
        ++expectedPackets_;
    window_.gaugeMax = expectedPackets_;
    window_.packets = std::to_string(expectedPackets_);
    window_.gaugePosition = 0;
    stopwatch_.start();
    timerReseiveFile_->start(ElapsedInterval);
    receivedPacketNumber_ = 0;
    receiving_ = true;
    complete_ = false;
    sendAnswer(frame::WordAccept);
    hostChanged(host_);
    if (abandoned)
        hostMessage(host_, std::string(text::ReceptionIncomplete));
    if (empty)
        hostMessage(host_, std::string(text::EmptyFile));
}

void FileReceiver::refuseFile()
{
    const bool abandoned = endPrevious();
    window_.shown = false;
    sendAnswer(frame::WordRefuse);
    hostChanged(host_);
    if (abandoned)
        hostMessage(host_, std::string(text::ReceptionIncomplete));
}

// Ends a reception under way, keeping what was stored; true when its last packet is missing.
bool FileReceiver::endPrevious()
{
    if (!receiving_)
        return false;
    file_.close();
    timerReseiveFile_->stop();
    receiving_ = false;
    return receivedPacketNumber_ < static_cast<std::uint32_t>(expectedPackets_);
}

void FileReceiver::sendAnswer(std::string_view word)
{
    const frame::Bytes bytes = frame::answer(word);
    hostPrint(host_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, colour::Grey);
    if (!hostWrite(host_, bytes.data(), bytes.size()))
        hostMessage(host_, std::string(text::WriteFailed));
}

void FileReceiver::elapsedTick()
{
    window_.elapsed = formatElapsed(stopwatch_.elapsed());
    hostChanged(host_);
}

} // namespace transfer
