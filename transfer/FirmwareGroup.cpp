/*
 * Runs the ticked files of a group list through the loader one after another. A 100 ms timer polls
 * `groupReady_`; each ready tick takes the next path, puts it and its size into the loader's boxes
 * and starts flashing with the file's group position. The loader's completion handler starts a
 * one-second timer whose expiry sets `groupReady_` again, and its failure handler ends the group.
 * The group counts as running while `files_` is non-empty; `stop` clears it and stops the tick
 * timer.
 */
#include "transfer/FirmwareGroup.h"

#include "transfer/ByteFile.h"
#include "transfer/Texts.h"

namespace transfer {
namespace {
constexpr Millis TickInterval{100};
constexpr Millis PauseInterval{1000};
} // namespace

FirmwareGroup::FirmwareGroup(FirmwareLoader& loader, Host host, TimerFactory& timers)
    : loader_(loader), host_(std::move(host)),
      timerProgramming_(timers.create("TimerProgrammingSeveralFiles", [this] { tick(); })),
      timerRunNext_(timers.create("TimerRunNext", [this] {
          // Stops itself, so each completion gives exactly one pause.
          groupReady_ = true;
          timerRunNext_->stop();
      })) {
    loader_.setCompletionHandler([this] { timerRunNext_->start(PauseInterval); });
    // A file that ends early ends the group; the loader's message names the file.
    loader_.setFailureHandler([this] {
        stop();
        timerRunNext_->stop();
    });
}

void FirmwareGroup::startGroup(const GroupList& list) {
    if (list.empty()) {
        hostMessage(host_, std::string(text::ListEmpty));
        return;
    }
    std::vector<std::string> files = tickedPaths(list);
    if (files.empty()) {
        hostMessage(host_, std::string(text::NothingTicked));
        return;
    }
    files_ = std::move(files);
    groupIndex_ = 0;
    // Ready at once: the first tick starts file 1 without the pause.
    groupReady_ = true;
    timerProgramming_->start(TickInterval);
}

void FirmwareGroup::tick() {
    if (!groupReady_ || files_.empty())
        return;
    groupReady_ = false;
    // `groupIndex_` counts the files started, 1-based. With three files, the first tick sets it to
    // 1, takes `files_[0]` and passes position {1, 3}.
    ++groupIndex_;
    const std::string path = files_[groupIndex_ - 1];
    loader_.setFileText(path);
    std::string error;
    const auto size = fileSize(path, error);
    if (!size) {
        stop();
        hostChanged(host_);
        hostMessage(host_, error);
        return;
    }
    loader_.setSizeText(std::to_string(*size));
    const bool started = loader_.startFlashing({groupIndex_, files_.size()});
    // A file that could not start ends the group, as one that cannot be opened does.
    if (!started || groupIndex_ == files_.size())
        stop();
}

std::string FirmwareGroup::portLost() {
    timerRunNext_->stop();
    if (!running())
        return {};
    // While running, `groupIndex_` is below the list size, so `files_[groupIndex_]` is the file to
    // come. For example, after file 1 of 3, the message names file 2 and `files_[1]`.
    const std::size_t next = groupIndex_ + 1;
    std::string message(text::FlashPortLost);
    message += ".\n";
    message += text::FlashGroupFile;
    message += std::to_string(next) + std::string(text::FlashGroupOf) + std::to_string(files_.size());
    message += text::FlashGroupNotStarted;
    message += files_[groupIndex_];
    stop();
    hostChanged(host_);
    return message;
}

void FirmwareGroup::stop() {
    timerProgramming_->stop();
    files_.clear();
}

} // namespace transfer
