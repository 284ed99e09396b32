#include "transfer/AckAnswerer.h"

#include <algorithm>
#include <utility>

namespace transfer {

void AckAnswerer::restart() {
    std::lock_guard lock(mutex_);
    isArmed_ = false;
    lastRead_ = 0;
    lastDelivered_ = 0;
    answeredSequence_ = 0;
    answer_ = Answer::None;
}

void AckAnswerer::read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size) {
    std::lock_guard lock(mutex_);
    lastRead_ = sequence;
    if (!isArmed_)
        return;
    isArmed_ = false;
    const bool cancelByte = std::find(data, data + size, xmodem::CanByte) != data + size;
    if (cancelByte || xmodem::scanReply(data, size) != xmodem::Reply::Ack)
        return;
    // Written under the lock: the window writes nothing while an answer may be under way.
    answer_ = write_ && write_(armed_.data(), armed_.size()) ? Answer::Sent : Answer::WriteFailed;
    answeredSequence_ = sequence;
}

void AckAnswerer::delivering(std::uint64_t sequence) {
    std::lock_guard lock(mutex_);
    lastDelivered_ = sequence;
}

bool AckAnswerer::arm(const xmodem::Block& block) {
    std::lock_guard lock(mutex_);
    isArmed_ = lastRead_ == lastDelivered_;
    if (isArmed_)
        armed_ = block;
    return isArmed_;
}

bool AckAnswerer::disarm() {
    std::lock_guard lock(mutex_);
    isArmed_ = false;
    return answer_ != Answer::None && answeredSequence_ > lastDelivered_;
}

void AckAnswerer::discard() {
    std::lock_guard lock(mutex_);
    isArmed_ = false;
    answer_ = Answer::None;
}

AckAnswerer::Answer AckAnswerer::takeAnswer() {
    std::lock_guard lock(mutex_);
    if (answer_ == Answer::None || answeredSequence_ != lastDelivered_)
        return Answer::None;
    return std::exchange(answer_, Answer::None);
}

} // namespace transfer
