// Carries the session's bytes into the exchange analyser in the order they went and came.
//
// Written blocks arrive on the writer's thread (the GUI, the array-test sender, the reader
// thread's XMODEM answer) while the line is held: they are stamped and queued under a mutex, and
// the wake call runs when the queue goes from empty to non-empty, once per burst. Received
// chunks arrive on the GUI thread: the queue is drained first, so a command sent before an
// answer reaches the analyser before it.
//
// Threads: writer() hands out a callable any thread may call, also after the feed is gone (it
// holds the queue, not the feed). Everything else runs on the GUI thread, the analyser's.
#pragma once

#include "analyser/ExchangeAnalyser.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace analyser_ui {

// Milliseconds of a monotonic clock.
using MonotonicClock = std::function<std::int64_t()>;
std::int64_t steadyMs();

class ExchangeFeed {
  public:
    using Writer = std::function<void(const std::uint8_t* data, std::size_t count)>;

    ExchangeFeed(analyser::ExchangeAnalyser& analyser, MonotonicClock clock);
    ~ExchangeFeed();
    ExchangeFeed(const ExchangeFeed&) = delete;
    ExchangeFeed& operator=(const ExchangeFeed&) = delete;

    // Any thread, for as long as anyone holds it: one block the port took.
    Writer writer() const;
    // Runs on the writing thread when the queue becomes non-empty; it must be quick (post a
    // call to the GUI thread). Empty: no wake. GUI thread; once it returns the old one no longer
    // runs.
    void setWake(std::function<void()> wake);

    // GUI thread: everything queued goes into the analyser.
    void drain();
    // GUI thread: a received chunk, after what was written before it.
    void received(const std::uint8_t* data, std::size_t count);

    // Something was typed after the last CR (or Ctrl-Z, Esc): a line the modem is still collecting.
    bool lineOpen() const { return lineOpen_; }
    std::int64_t now() const { return clock_(); }

  private:
    struct Queue;

    analyser::ExchangeAnalyser& analyser_;
    MonotonicClock clock_;
    std::shared_ptr<Queue> queue_;
    bool lineOpen_ = false;
};

} // namespace analyser_ui
