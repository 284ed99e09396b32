/*
 * Runs an XMODEM checksum upload as a state machine with two entry points. feed passes each byte
 * to onByte, which gathers a 132-byte block for onBlock, and tick acts when the deadline passes
 * without input. Both append their ACK, NAK or CAN answers to the caller's reply and do nothing
 * once status_ leaves Receiving. start must be called before each upload because it resets the
 * block, the image, the expected number and the error counts.
 */
#include "XmodemReceiver.h"

namespace modemsim {

namespace {
constexpr unsigned char SOH = 0x01;
constexpr unsigned char EOT = 0x04;
constexpr unsigned char ACK = 0x06;
constexpr unsigned char NAK = 0x15;
constexpr unsigned char CAN = 0x18;
// SOH, block number, complement, 128 data bytes and checksum: 1 + 1 + 1 + 128 + 1.
constexpr std::size_t BlockSize = 132;
} // namespace

void XmodemReceiver::start(sim::TimePoint now, std::string& reply, bool announce) {
    status_ = Status::Receiving;
    // With started_ false, tick keeps repeating NAK until an SOH arrives.
    started_ = inBlock_ = false;
    block_.clear();
    image_.clear();
    expected_ = 1;
    errors_ = cancelBytes_ = 0;
    if (announce)
        reply += static_cast<char>(NAK);
    deadline_ = now + timing_.announceInterval;
}

XmodemReceiver::Status XmodemReceiver::feed(std::string_view bytes, sim::TimePoint now, std::string& reply) {
    for (char c : bytes) {
        if (status_ != Status::Receiving)
            break;
        onByte(static_cast<unsigned char>(c), now, reply);
    }
    return status_;
}

void XmodemReceiver::onByte(unsigned char b, sim::TimePoint now, std::string& reply) {
    if (inBlock_) {
        block_ += static_cast<char>(b);
        // Every byte inside a block pushes the deadline on, so the timeout measures silence, not
        // the time the whole block takes.
        deadline_ = now + timing_.blockTimeout;
        if (block_.size() == BlockSize) {
            inBlock_ = false;
            onBlock(reply);
        }
        return;
    }
    // Only consecutive CAN bytes count; any other byte outside a block resets the count, and bytes
    // other than SOH, EOT and CAN are otherwise ignored.
    cancelBytes_ = b == CAN ? cancelBytes_ + 1 : 0;
    if (cancelBytes_ >= 2) {
        status_ = Status::Cancelled;
    } else if (b == SOH) {
        started_ = inBlock_ = true;
        block_.assign(1, static_cast<char>(b));
        deadline_ = now + timing_.blockTimeout;
    } else if (b == EOT) {
        reply += static_cast<char>(ACK);
        status_ = Status::Finished;
    }
}

void XmodemReceiver::onBlock(std::string& reply) {
    auto number = static_cast<unsigned char>(block_[1]);
    auto complement = static_cast<unsigned char>(block_[2]);
    unsigned sum = 0;
    for (std::size_t i = 3; i < 131; ++i)
        sum += static_cast<unsigned char>(block_[i]);
    // Block 3 carries complement 252 (3 + 252 = 255). The checksum is the low 8 bits of the sum of
    // data offsets 3..130, compared with offset 131.
    bool intact = number + complement == 255 && (sum & 0xff) == static_cast<unsigned char>(block_[131]);
    // expected_ is an unsigned char, so after block 255 it wraps to 0, and (expected_ - 1) cast
    // back gives 255, still recognising a resent block 255. The image_ test keeps a first block 0
    // from counting as a repeat.
    bool repeat = !image_.empty() && number == static_cast<unsigned char>(expected_ - 1);
    if (!intact || (number != expected_ && !repeat)) {
        reject(reply);
        return;
    }
    if (!repeat) {
        image_.append(block_, 3, 128);
        ++expected_;
    }
    errors_ = 0;
    reply += static_cast<char>(ACK);
}

void XmodemReceiver::reject(std::string& reply) {
    // A stored or repeated block resets errors_, so it counts rejects in a row; with maxErrors 10
    // the eleventh sends three CANs.
    if (++errors_ > timing_.maxErrors) {
        reply.append(3, static_cast<char>(CAN));
        status_ = Status::Cancelled;
        return;
    }
    reply += static_cast<char>(NAK);
}

XmodemReceiver::Status XmodemReceiver::tick(sim::TimePoint now, std::string& reply) {
    if (status_ != Status::Receiving || now < deadline_)
        return status_;
    if (!started_) {
        reply += static_cast<char>(NAK);
        deadline_ = now + timing_.announceInterval;
        return status_;
    }
    // After a block has begun, a timeout discards any partial block and answers with NAK so the
    // sender resends it whole; this counts toward maxErrors.
    inBlock_ = false;
    block_.clear();
    deadline_ = now + timing_.blockTimeout;
    reject(reply);
    return status_;
}

std::optional<sim::TimePoint> XmodemReceiver::deadline() const {
    if (status_ != Status::Receiving)
        return std::nullopt;
    return deadline_;
}

} // namespace modemsim
