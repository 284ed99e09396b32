// The receiver's data phase: taking, storing and acknowledging packets, the end of the
// reception and the report of a frame that began and did not complete in time.
#include "transfer/FileReceiver.h"

#include "transfer/Cp1251Text.h"
#include "transfer/FrameFormat.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

namespace transfer {

// Whether `bytes` is exactly packet `number`'s frame: its tags, its length field and its
// length; the last packet carries the rest of the announced size and not a byte more.
bool FileReceiver::fits(std::uint32_t number, std::span<const std::uint8_t> bytes) const {
    const auto expected = static_cast<std::uint32_t>(expectedPackets_);
    if (number == 0 || number > expected)
        return false;
    const std::size_t dataSize =
        number == expected && lastPacketLength_ != 0 ? lastPacketLength_ : frame::PacketDataSize;
    if (bytes.size() != dataSize + frame::PacketOverhead)
        return false;
    if (!frame::tagAt(bytes, 0, frame::openingTag(frame::Type::DataPacket)) ||
        !frame::tagAt(bytes, bytes.size() - frame::TagSize, frame::closingTag(frame::Type::DataPacket)))
        return false;
    const auto announced = parseDigits(frame::fieldText(bytes, frame::PacketLengthOffset, frame::PacketLengthWidth));
    return announced && static_cast<std::size_t>(*announced) == dataSize;
}

void FileReceiver::packetReceived(std::span<const std::uint8_t> bytes) {
    timerReceiveAll_->stop();
    const std::uint32_t next = receivedPacketNumber_ + 1;
    const bool fitsNext = receiving_ && fits(next, bytes);
    const bool fitsStored = (receiving_ || complete_) && fits(receivedPacketNumber_, bytes);
    if (!fitsNext && !fitsStored)
        return;
    const std::string_view digits = frame::fieldText(bytes, frame::PacketNumberOffset, frame::PacketNumberWidth);
    const auto number = parseDigits(digits);
    if (receiving_) {
        window_.packet = fromCp1251(digits);
        if (number)
            window_.gaugePosition = *number;
        hostChanged(host_);
    }
    if (!number)
        return;
    if (fitsNext && static_cast<std::uint32_t>(*number) == next)
        takePacket(bytes);
    else if (fitsStored && static_cast<std::uint32_t>(*number) == receivedPacketNumber_)
        sendPacketAck(receivedPacketNumber_); // its acknowledgement was lost
}

void FileReceiver::takePacket(std::span<const std::uint8_t> bytes) {
    const std::size_t size = bytes.size() - frame::PacketOverhead;
    std::string error;
    if (!file_.append(bytes.data() + frame::PacketDataOffset, size, error)) {
        // Nothing of it stays in the file and it is not acknowledged: the sender repeats it.
        hostMessage(host_, error);
        return;
    }
    ++receivedPacketNumber_;
    if (receivedPacketNumber_ != static_cast<std::uint32_t>(expectedPackets_)) {
        sendPacketAck(receivedPacketNumber_);
        return;
    }
    // Under its name before the sender hears that it arrived whole.
    file_.close();
    const std::filesystem::path stored = putInPlace();
    sendPacketAck(receivedPacketNumber_);
    endReception(stored);
}

void FileReceiver::endReception(const std::filesystem::path& stored) {
    const std::uint64_t size = file_.size();
    const std::string name = (directory() / stored.filename()).string();
    timerReseiveFile_->stop();
    timerReceiveIdle_->stop();
    receiving_ = false;
    complete_ = true;
    window_.elapsed = formatElapsed(stopwatch_.elapsed());
    window_.shown = false;
    hostChanged(host_);
    // No checksum guards the data: the size and time let the user compare with the sender.
    hostMessage(host_, std::string(text::ReceptionDone) + name + ", " + std::to_string(size) +
                           std::string(text::ReceptionBytes) + window_.elapsed);
}

void FileReceiver::sendPacketAck(std::uint32_t number) {
    const frame::Bytes bytes = frame::packetAck(number);
    if (!hostWrite(host_, bytes.data(), bytes.size()))
        hostMessage(host_, std::string(text::WriteFailed));
}

void FileReceiver::frameBegun() {
    arm(*timerReceiveAll_, settings_.frameTimeout);
}

void FileReceiver::frameDropped() {
    timerReceiveAll_->stop();
}

void FileReceiver::frameTimedOut() {
    timerReceiveAll_->stop();
    assembler_.clear();
    sendErrorReports();
}

void FileReceiver::sendErrorReports() {
    if (assembler_.isOpen(frame::Type::Announcement)) {
        assembler_.setOpen(frame::Type::Announcement, false);
        sendReport(frame::SubjectName);
    }
    if (assembler_.isOpen(frame::Type::DataPacket)) {
        assembler_.setOpen(frame::Type::DataPacket, false);
        sendReport(frame::SubjectData);
    }
}

void FileReceiver::sendReport(std::string_view subject) {
    const frame::Bytes bytes = frame::errorReport(subject);
    hostPrint(host_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, colour::Green);
    if (!hostWrite(host_, bytes.data(), bytes.size()))
        hostMessage(host_, std::string(text::WriteFailed));
}

} // namespace transfer
