/*
 * Feeds received bytes to the frame assembler shared by both roles and hands each complete frame
 * to one of them by its type. Announcements and data packets go to the receiver; answers,
 * acknowledgements and error reports go to the sender. The object is the assembler's sink, so
 * `frameOpened`, `frameComplete` and `frameDropped` are called back from inside `feed`. It also
 * parses the two time-out settings that both roles read by reference.
 */
#include "transfer/FileTransfer.h"

#include "transfer/WholeNumber.h"

namespace transfer {

// Members are built in declaration order: `host_`, `settings_` and `assembler_` already exist when
// the sender and receiver take references to them.
FileTransfer::FileTransfer(Host host, TimerFactory& timers, const Clock& clock, std::filesystem::path baseDir)
    : host_(std::move(host)), assembler_(*this), sender_(host_, timers, clock, settings_, assembler_, baseDir),
      receiver_(host_, timers, clock, settings_, assembler_, baseDir) {}

void FileTransfer::processInput(const std::uint8_t* data, std::size_t size) {
    // Liveness is reported before feeding, so the receiver sees the delivery before any frame
    // callback it triggers.
    if (size > 0)
        receiver_.bytesArrived();
    assembler_.feed(data, size);
}

void FileTransfer::enterTab() {
    assembler_.reset();
    sender_.resetRetries();
}

std::vector<std::string> FileTransfer::portLost() {
    // The sender's message comes first. Empty strings mean that role had nothing under way and are
    // dropped. The assembler is reset only after both roles have ended.
    std::vector<std::string> messages{sender_.portLost(), receiver_.portLost()};
    std::erase_if(messages, [](const std::string& message) { return message.empty(); });
    assembler_.reset();
    return messages;
}

bool FileTransfer::setAnswerTimeout(std::string_view text) {
    return setTimeout(text, settings_.answerTimeout);
}

bool FileTransfer::setFrameTimeout(std::string_view text) {
    return setTimeout(text, settings_.frameTimeout);
}

bool FileTransfer::setTimeout(std::string_view text, Millis& setting) {
    const auto value = parseWholeNumber(text);
    // Zero and negative values are rejected like non-numbers; for example, "0" shows the
    // conversion error and keeps the old setting.
    if (!value || *value <= 0) {
        hostMessage(host_, conversionError(text));
        return false;
    }
    setting = Millis{*value};
    return true;
}

void FileTransfer::frameOpened(frame::Type type) {
    // Only openings of the frame types the receiver handles are passed on; openings of answers,
    // acknowledgements and reports are ignored.
    if (type == frame::Type::Announcement || type == frame::Type::DataPacket)
        receiver_.frameBegun();
}

void FileTransfer::frameComplete(frame::Type type, std::span<const std::uint8_t> bytes) {
    switch (type) {
    case frame::Type::Announcement:
        receiver_.announcementReceived(bytes);
        break;
    case frame::Type::Answer:
        sender_.answerReceived(bytes);
        break;
    case frame::Type::DataPacket:
        receiver_.packetReceived(bytes);
        break;
    case frame::Type::PacketAck:
        sender_.ackReceived(bytes);
        break;
    case frame::Type::ErrorReport:
        sender_.reportReceived(bytes);
        break;
    }
}

void FileTransfer::frameDropped() {
    receiver_.frameDropped();
}

} // namespace transfer
