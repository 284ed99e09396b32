// Shows the main window's reader thread to the XMODEM loader's AckAnswerer.
#pragma once

#include "terminal/ReaderTap.h"
#include "transfer/AckAnswerer.h"

#include <memory>

namespace transfer_ui {

class AnswererTap : public terminal::ReaderTap {
  public:
    explicit AnswererTap(std::shared_ptr<transfer::AckAnswerer> answerer) : answerer_(std::move(answerer)) {}
    // Each attachment restarts the answerer, so nothing from an earlier attachment carries over.
    void attached() override { answerer_->restart(); }
    // Only forwards, with the same sequence number. All bookkeeping is the answerer's, which is
    // shared through the pointer with whoever else holds it.
    void read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size) override {
        answerer_->read(sequence, data, size);
    }
    void delivering(std::uint64_t sequence) override { answerer_->delivering(sequence); }

  private:
    std::shared_ptr<transfer::AckAnswerer> answerer_;
};

} // namespace transfer_ui
