// The receiver's offer, acceptance and refusal, and the end of a reception left unfinished.
#include "transfer/FileReceiver.h"

#include "transfer/Cp1251Text.h"
#include "transfer/FrameFormat.h"
#include "transfer/ReceiveName.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"

#include <cerrno>
#include <system_error>

namespace transfer {
namespace {
constexpr Millis ElapsedInterval{1000};
constexpr int PartNameTries = 1000;
} // namespace

FileReceiver::FileReceiver(const Host& host, TimerFactory& timers, const Clock& clock, const Settings& settings,
                           FrameAssembler& assembler, std::filesystem::path baseDir)
    : host_(host), settings_(settings), assembler_(assembler), baseDir_(std::move(baseDir)), stopwatch_(clock),
      timerReceiveAll_(timers.create("TimerReceiveAll", [this] { frameTimedOut(); })),
      timerReseiveFile_(timers.create("TimerReseiveFile", [this] { elapsedTick(); })),
      timerReceiveIdle_(timers.create("TimerReceiveIdle", [this] { idleTimedOut(); })) {}

// Closing mid-reception keeps the part as any other ending does; nobody is left to tell.
FileReceiver::~FileReceiver() {
    if (!receiving_ || receivedPacketNumber_ >= static_cast<std::uint32_t>(expectedPackets_))
        return;
    file_.close();
    keepPart();
}

void FileReceiver::announcementReceived(std::span<const std::uint8_t> bytes) {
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

void FileReceiver::acceptFile() {
    const std::string abandoned = endPrevious();
    const ReceiveName checked = receiveName(window_.name);
    if (!checked.refusal.empty()) {
        // The sender is told at once instead of offering again until it gives up; the user
        // may still correct the name and accept.
        sendAnswer(frame::WordRefuse);
        hostChanged(host_);
        if (!abandoned.empty())
            hostMessage(host_, abandoned);
        hostMessage(host_, std::string(checked.refusal));
        return;
    }
    std::string error;
    const auto size = parseCount(window_.size);
    // Received beside its name: a file already called so is not touched before the reception
    // is whole.
    if (!file_.createBeside(baseDir_ / directory() / checked.name, error) || !size) {
        file_.discard();
        hostChanged(host_);
        if (!abandoned.empty())
            hostMessage(host_, abandoned);
        hostMessage(host_, error.empty() ? conversionError(window_.size) : error);
        return;
    }
    announcedSize_ = *size;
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
    if (!empty)
        timerReceiveIdle_->start(receiveIdleLimit(settings_));
    receivedPacketNumber_ = 0;
    receiving_ = true;
    complete_ = false;
    if (empty) {
        file_.close();
        putInPlace();
    }
    sendAnswer(frame::WordAccept);
    hostChanged(host_);
    if (!abandoned.empty())
        hostMessage(host_, abandoned);
    if (empty)
        hostMessage(host_, std::string(text::EmptyFile));
}

void FileReceiver::refuseFile() {
    const std::string abandoned = endPrevious();
    window_.shown = false;
    sendAnswer(frame::WordRefuse);
    hostChanged(host_);
    if (!abandoned.empty())
        hostMessage(host_, abandoned);
}

// Ends a reception under way; when its last packet is missing, the part received is kept under
// a name of its own and the message saying so is returned (else an empty text).
std::string FileReceiver::endPrevious() {
    if (!receiving_)
        return {};
    file_.close();
    timerReseiveFile_->stop();
    timerReceiveIdle_->stop();
    receiving_ = false;
    if (receivedPacketNumber_ >= static_cast<std::uint32_t>(expectedPackets_))
        return {};
    return keepPart();
}

// Renames the part received to the first free one of its part names, so that it replaces
// nothing: neither a part kept before nor a finished file. The message with the counts and
// where it is.
std::string FileReceiver::keepPart() {
    const std::filesystem::path& whole = file_.path();
    std::filesystem::path shown = file_.location();
    for (int number = 0; number < PartNameTries; ++number) {
        const std::filesystem::path part = whole.parent_path() / partName(whole.filename().string(), number);
        const int reason = renameWithoutReplacing(file_.location(), part);
        if (reason == 0)
            shown = part;
        if (reason != EEXIST)
            break;
    }
    const bool kept = shown != file_.location();
    std::string message(text::ReceptionIncomplete);
    message += std::to_string(file_.size());
    message += text::ReceptionOf;
    message += std::to_string(announcedSize_);
    message += kept ? text::ReceptionPartKept : text::ReceptionPartLeft;
    message += (directory() / shown.filename()).string();
    return message;
}

// Puts the whole file under its name, replacing a file of that name as accepting it meant to;
// returns where the file is.
std::filesystem::path FileReceiver::putInPlace() {
    std::error_code failed;
    std::filesystem::rename(file_.location(), file_.path(), failed);
    return failed ? file_.location() : file_.path();
}

void FileReceiver::idleTimedOut() {
    timerReceiveIdle_->stop();
    const std::string abandoned = endPrevious();
    window_.shown = false;
    hostChanged(host_);
    if (!abandoned.empty())
        hostMessage(host_, abandoned);
}

std::string FileReceiver::portLost() {
    timerReceiveAll_->stop();
    complete_ = false;
    if (!receiving_)
        return {};
    const std::string abandoned = endPrevious();
    window_.shown = false;
    hostChanged(host_);
    return abandoned;
}

void FileReceiver::bytesArrived() {
    if (receiving_)
        timerReceiveIdle_->start(receiveIdleLimit(settings_));
}

void FileReceiver::sendAnswer(std::string_view word) {
    const frame::Bytes bytes = frame::answer(word);
    hostPrint(host_, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}, colour::Grey);
    if (!hostWrite(host_, bytes.data(), bytes.size()))
        hostMessage(host_, std::string(text::WriteFailed));
}

void FileReceiver::elapsedTick() {
    window_.elapsed = formatElapsed(stopwatch_.elapsed());
    hostChanged(host_);
}

} // namespace transfer
