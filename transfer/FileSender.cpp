// The sender's offer: choosing the file, the announcement, its answers and its time-out.
#include "transfer/FileSender.h"

#include "transfer/Cp1251Text.h"
#include "transfer/Texts.h"

#include <algorithm>

namespace transfer {
namespace {
// With the counter starting at 0, `takeRetry` succeeds three times (0→1, 1→2, 2→3) and fails at 3,
// so an announcement goes out at most four times before giving up.
constexpr std::uint8_t MaxRetries = 3;

// Views the bytes as characters without copying; the view lives only as long as the span's
// storage.
std::string_view asText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}
} // namespace

FileSender::FileSender(const Host& host, TimerFactory& timers, const Clock& clock, const Settings& settings,
                       FrameAssembler& assembler, std::filesystem::path baseDir)
    : host_(host), settings_(settings), assembler_(assembler), baseDir_(baseDir), log_(host, baseDir),
      stopwatch_(clock), retransmitCopy_(frame::MaxFrameSize, 0),
      fileNameSend_(timers.create("FileNameSend", [this] { announcementTimedOut(); })),
      timerSendSession_(timers.create("TimerSendSession", [this] { packetTimedOut(); })),
      fileDataSend_(timers.create("FileDataSend", [this] { sendNextPacket(); })),
      timerTimeSendFile_(timers.create("TimerTimeSendFile", [this] { elapsedTick(); })) {}

void FileSender::chooseSendFile(const std::filesystem::path& path) {
    tab_.fileText = path.string();
    // Both fields are zero-filled first, so a shorter name or size leaves no bytes of the previous
    // choice.
    announcedName_.fill(0);
    announcedSize_.fill(0);
    // The name is converted to CP1251 before the length check, so the limit counts encoded bytes.
    const std::string name = toCp1251(path.filename().string());
    const bool nameFits = name.size() <= frame::MaxNameLength;
    std::string error;
    if (nameFits) {
        std::copy(name.begin(), name.end(), announcedName_.begin());
        // Prints the whole fixed-width field, zero padding included.
        hostPrint(host_, asText(announcedName_), colour::Black);
        if (const auto size = fileSize(path, error))
            tab_.sizeText = std::to_string(*size);
    }
    // When the name is too long or the size could not be read, this is still the box's previous
    // text. It is cut to the field width.
    const std::string sizeBytes = toCp1251(tab_.sizeText).substr(0, frame::SizeWidth);
    std::copy(sizeBytes.begin(), sizeBytes.end(), announcedSize_.begin());
    hostPrint(host_, asText(announcedSize_), colour::Black);
    hostChanged(host_);
    // The messages are shown only after the tab has been refreshed.
    if (!nameFits)
        hostMessage(host_, std::string(text::NameTooLong));
    else if (!error.empty())
        hostMessage(host_, error);
}

void FileSender::setFileText(std::string text) {
    tab_.fileText = std::move(text);
}

void FileSender::setSizeText(std::string text) {
    tab_.sizeText = std::move(text);
}

// Only the path box is checked here. The announcement sends the fields filled by `chooseSendFile`,
// so later edits of the boxes do not change what is offered.
void FileSender::offer() {
    if (tab_.fileText.empty()) {
        hostMessage(host_, std::string(text::NoSendFile));
        return;
    }
    sendAnnouncement();
}

void FileSender::sendAnnouncement() {
    frame::Bytes bytes = frame::announcement(announcedName_, announcedSize_);
    // The echo is printed before the closing tag is filled in.
    std::string echo(bytes.begin(), bytes.end());
    std::fill(echo.end() - frame::TagSize, echo.end(), '\0');
    hostPrint(host_, echo, colour::Grey);
    // On a failed write the answer timer is not armed, so nothing repeats the announcement.
    if (!hostWrite(host_, bytes.data(), bytes.size())) {
        hostMessage(host_, std::string(text::WriteFailed));
        return;
    }
    arm(*fileNameSend_, settings_.answerTimeout);
}

void FileSender::answerReceived(std::span<const std::uint8_t> bytes) {
    // The offset is clamped to the frame length, so a short frame gives an empty word instead of
    // making `substr` throw.
    const std::string_view word =
        asText(bytes).substr(std::min(bytes.size(), frame::AnswerWordOffset), frame::AnswerWordWidth);
    // Any other word is ignored and the answer timer keeps running.
    if (word == frame::WordAccept) {
        fileNameSend_->stop();
        retryCount_ = 0;
        startSending();
    } else if (word == frame::WordRefuse) {
        fileNameSend_->stop();
        retryCount_ = 0;
        hostMessage(host_, std::string(text::Refused));
    }
}

void FileSender::reportReceived(std::span<const std::uint8_t> bytes) {
    const std::string_view subject =
        asText(bytes).substr(std::min(bytes.size(), frame::SubjectOffset), frame::SubjectWidth);
    // A damaged data packet is repeated by the packet time-out, not at once.
    if (subject == frame::SubjectName) {
        fileNameSend_->stop();
        sendAnnouncement();
    }
}

// Returns false when the budget of three repeats is spent: the caller gives up.
bool FileSender::takeRetry() {
    if (retryCount_ >= MaxRetries) {
        // The budget is restored on giving up, so the next offer starts with three repeats.
        retryCount_ = 0;
        return false;
    }
    ++retryCount_;
    return true;
}

void FileSender::announcementTimedOut() {
    fileNameSend_->stop();
    if (assembler_.length() > 0) {
        // Part of an answer is held: drop it and repeat without counting.
        assembler_.clear();
        assembler_.setOpen(frame::Type::Answer, false);
        sendAnnouncement();
        return;
    }
    if (!takeRetry()) {
        hostMessage(host_, std::string(text::NoAnswer));
        return;
    }
    sendAnnouncement();
}

void FileSender::showTransferLog() {
    std::string error;
    if (!log_.replay(error))
        hostMessage(host_, error);
}

std::filesystem::path FileSender::sendPath() const {
    const std::filesystem::path path(tab_.fileText);
    // A relative path is taken from the start-up directory, not the process's current directory.
    return path.is_absolute() ? path : baseDir_ / path;
}

void FileSender::elapsedTick() {
    window_.elapsed = formatElapsed(stopwatch_.elapsed());
    hostChanged(host_);
}

} // namespace transfer
