/*
 * Keeps all the answerer's state under one mutex. read() decides under the lock, writes the armed
 * block outside it, then records the outcome. The window's calls only compare the counters
 * lastRead_, lastDelivered_ and answeredSequence_. The generation counter keeps a write that ends
 * after discard() or restart() from touching answer_.
 */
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
    discardedAfter_ = 0;
    answer_ = Answer::None;
    // Raising the generation keeps a write already under way from marking its answer as failed
    // once it ends.
    ++generation_;
}

void AckAnswerer::read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size) {
    xmodem::Block block;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        lastRead_ = sequence;
        if (!isArmed_)
            return;
        isArmed_ = false;
        const bool cancelByte = std::find(data, data + size, xmodem::CanByte) != data + size;
        if (cancelByte || xmodem::scanReply(data, size) != xmodem::Reply::Ack)
            return;
        // Decided: a disarm from now on knows the block is on its way.
        answer_ = Answer::Sent;
        answeredSequence_ = sequence;
        block = armed_;
        generation = generation_;
        writing_ = true;
    }
    // The write runs without the lock held. An empty write_ counts as a failed write.
    const bool written = write_ && write_(block.data(), block.size());
    std::lock_guard lock(mutex_);
    writing_ = false;
    written_.notify_all();
    // A failure is recorded only if no discard() or restart() came in between and no later chunk
    // took the answer. For example, restart() raises generation_ and clears answeredSequence_, so
    // the old write leaves answer_ as it is.
    if (!written && generation == generation_ && answeredSequence_ == sequence && answer_ == Answer::Sent)
        answer_ = Answer::WriteFailed;
}

void AckAnswerer::delivering(std::uint64_t sequence) {
    std::lock_guard lock(mutex_);
    lastDelivered_ = sequence;
}

bool AckAnswerer::arm(const xmodem::Block& block) {
    std::lock_guard lock(mutex_);
    // With chunks 1 to 3 read but only 2 delivered, lastRead_ 3 differs from lastDelivered_ 2.
    // Nothing is armed, and the loader answers chunk 3 itself.
    isArmed_ = lastRead_ == lastDelivered_;
    if (isArmed_)
        armed_ = block;
    return isArmed_;
}

bool AckAnswerer::disarm() {
    std::lock_guard lock(mutex_);
    isArmed_ = false;
    // The answer is still pending only when the chunk that took it comes after the last one
    // delivered. Once that chunk is delivered, takeAnswer() accounts for it.
    return answer_ != Answer::None && answeredSequence_ > lastDelivered_;
}

void AckAnswerer::discard() {
    std::unique_lock lock(mutex_);
    // Waits for a write in progress to finish before the state it set is cleared.
    written_.wait(lock, [this] { return !writing_; });
    isArmed_ = false;
    answer_ = Answer::None;
    discardedAfter_ = lastRead_;
    ++generation_;
}

bool AckAnswerer::deliveringStale() {
    std::lock_guard lock(mutex_);
    // A zero discardedAfter_ means no discard() since the last restart, because chunks are counted
    // from 1.
    return discardedAfter_ > 0 && lastDelivered_ <= discardedAfter_;
}

AckAnswerer::Answer AckAnswerer::takeAnswer() {
    std::lock_guard lock(mutex_);
    // Only the chunk that took the answer receives it. std::exchange hands it out once.
    if (answer_ == Answer::None || answeredSequence_ != lastDelivered_)
        return Answer::None;
    return std::exchange(answer_, Answer::None);
}

} // namespace transfer
