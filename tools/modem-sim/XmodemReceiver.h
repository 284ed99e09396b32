// The receiving side of an XMODEM upload in its checksum form. It announces readiness with
// NAK and repeats the announcement until the first block begins; each block is SOH, block
// number, 255 minus the number, 128 data bytes and the 8-bit sum of the data. A good block is
// stored and acknowledged; a repeat of the block just stored is acknowledged again but not
// stored; anything else is answered with NAK. EOT ends the upload (acknowledged). Too many
// errors in a row, or two CAN bytes from the sender, cancel it.
#pragma once

#include "SimClock.h"

#include <optional>
#include <string>
#include <string_view>

namespace modemsim {

class XmodemReceiver {
  public:
    struct Timing {
        sim::Millis announceInterval{3000}; // NAK repeat while waiting for the first block
        sim::Millis blockTimeout{10000};    // silence inside a block or between blocks
        int maxErrors = 10;                 // consecutive failures before cancelling
    };
    enum class Status { Receiving, Finished, Cancelled };

    explicit XmodemReceiver(Timing timing) : timing_(timing) {}

    // Starts a new upload; `reply` receives the first NAK unless `announce` is false (a
    // sender that goes on with its next file without waiting for one).
    void start(sim::TimePoint now, std::string& reply, bool announce = true);
    // Received bytes; `reply` receives ACK, NAK or CAN bytes. Bytes after the end are ignored.
    Status feed(std::string_view bytes, sim::TimePoint now, std::string& reply);
    // Time-outs: re-announce, or NAK after silence.
    Status tick(sim::TimePoint now, std::string& reply);
    std::optional<sim::TimePoint> deadline() const;

    Status status() const { return status_; }
    const std::string& image() const { return image_; }
    int blocksStored() const { return static_cast<int>(image_.size() / 128); }

  private:
    void onByte(unsigned char b, sim::TimePoint now, std::string& reply);
    void onBlock(std::string& reply);
    void reject(std::string& reply);

    Timing timing_;
    Status status_ = Status::Receiving;
    bool started_ = false; // a block has begun: stop announcing
    bool inBlock_ = false;
    std::string block_;
    unsigned char expected_ = 1;
    int errors_ = 0;
    int cancelBytes_ = 0;
    sim::TimePoint deadline_{};
    std::string image_;
};

} // namespace modemsim
