// When the reader thread wakes the window for the chunks it has queued. Received bytes reach
// the window at most once a frame: a chunk that finds the window idle is handed over at once
// when the last hand-over was a frame ago or more, so a modem's answer to a typed command shows
// without delay; otherwise it waits, with every chunk read after it, until that frame is over.
// However fast chunks arrive, the window then wakes once a frame and takes them all in order.
// A frame is 16 ms; while data stream in (the last frame ended with chunks held) it is 33 ms, so
// a modem sending at the line's full rate is drawn thirty times a second, each picture costing
// the same whatever it shows.
//
// Unpaced, every chunk that finds the window idle wakes it at once. The session paces only the
// modes that print (Terminal, ScriptLog, Test): in FileTransfer the window answers each complete
// packet, in Programming it ends an upload, and a frame's delay there would slow every exchange
// (the XMODEM answer itself goes out on the reader thread through its tap, before any of this).
//
// Threads: the reader thread calls everything but setPaced(), which any thread may call. No Qt,
// no lock; the clock is injected so a test can run it on a line clock that stands still.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace terminal {

class HandOverPacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    static constexpr Clock::duration Frame = std::chrono::milliseconds(16);
    static constexpr Clock::duration StreamFrame = std::chrono::milliseconds(33);

    explicit HandOverPacer(Now now = {}, Clock::duration frame = Frame, Clock::duration streamFrame = StreamFrame);

    void setPaced(bool paced) { paced_ = paced; }
    bool paced() const { return paced_; }

    // A chunk was queued; `windowIdle` is what the queue said (the window is not due to look at
    // it yet). True: hand over now. False: the window is due already, or the hand-over is held.
    bool chunkQueued(bool windowIdle);
    // True when a held hand-over is due now; it counts as made.
    bool heldDue();
    // Makes a held hand-over now (the reader is about to wait for room in a full queue, or
    // ends); true when one was held.
    bool releaseHeld();
    // The window took everything queued another way (a message of the reader's was shown).
    void handedOver();
    // How long the reader may wait for input before a held hand-over is due, in whole
    // milliseconds rounded up; -1 when none is held.
    int waitLimitMs() const;
    bool holding() const { return held_; }

  private:
    Clock::duration frameLength() const { return streaming_ ? streamFrame_ : frame_; }
    bool frameOver(Clock::time_point now) const { return !paced_ || now - last_ >= frameLength(); }
    void handOver(Clock::time_point now);

    Now now_;
    Clock::duration frame_;
    Clock::duration streamFrame_;
    bool streaming_ = false;
    std::atomic<bool> paced_{true};
    bool held_ = false;
    Clock::time_point last_{}; // the last hand-over
};

} // namespace terminal
