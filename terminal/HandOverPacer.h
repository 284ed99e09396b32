// When the reader thread wakes the window for the chunks it has queued. Received bytes reach
// the window at most once a frame: a chunk that finds the window idle is handed over at once
// when the last hand-over was a frame ago or more, so a modem's answer to a typed command shows
// without delay; otherwise it waits, with every chunk read after it, until that frame is over.
// However fast chunks arrive, the window then wakes once a frame and takes them all in order.
// A frame is 16 ms; while data stream in (the last frame ended with chunks held) it is 33 ms, so
// a modem sending at the line's full rate is drawn thirty times a second, each picture costing
// the same whatever it shows.
//
// A stream that brings more than a screenful a frame replaces everything in sight each time, too
// fast to read: then, as a teletype's jump scroll, frames last `JumpFrame` until a frame brings
// less again.
//
// While data stream in, the reader also stops waking for every chunk: after each read it leaves
// the port alone until the frame is over (and at least `Gather`) and then takes what came
// meanwhile in one read, handed over at once, so a stream costs one wake-up of each thread a
// frame however small the chunks the line delivers. A rest never lasts longer than the line
// takes, at the rate of the last read, to bring `RestBytes`: a terminal holds 4 KiB, and under
// flow control holds up the sender 128 bytes short of that; a sender faster than that is read
// as fast as it comes.
// The first chunk after a quiet stream frame is again read the moment it comes.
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
#include <cstddef>
#include <functional>

namespace terminal {

class HandOverPacer {
  public:
    using Clock = std::chrono::steady_clock;
    using Now = std::function<Clock::time_point()>;
    static constexpr Clock::duration Frame = std::chrono::milliseconds(16);
    static constexpr Clock::duration StreamFrame = std::chrono::milliseconds(33);
    static constexpr Clock::duration JumpFrame = std::chrono::milliseconds(100);
    // The terminal's 48 columns by the 41 lines in sight.
    static constexpr std::size_t Screenful = 48 * 41;
    // About 3 KiB a read at 921600 bit/s. Above 1.2 Mbit/s a read takes more than the 4 KiB a
    // Linux terminal hands out at once, so the reader reads again (the driver keeps the rest).
    static constexpr Clock::duration Gather = StreamFrame;
    // Three quarters of the terminal's 4 KiB: at 921600 bit/s a rest of 33 ms, three reads a jump
    // frame, with 10 ms to spare before flow control would hold up the sender.
    static constexpr std::size_t RestBytes = 3072;

    explicit HandOverPacer(Now now = {}, Clock::duration frame = Frame, Clock::duration streamFrame = StreamFrame,
                           Clock::duration gather = Gather);

    void setPaced(bool paced) { paced_ = paced; }
    bool paced() const { return paced_; }

    // A chunk of `bytes` was queued; `windowIdle` is what the queue said (the window is not due
    // to look at it yet). True: hand over now. False: the window is due already, or the
    // hand-over is held.
    bool chunkQueued(bool windowIdle, std::size_t bytes = 0);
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
    // Before the reader looks at the port: -1, wait for input; 0, read what is queued now
    // without waiting; more, rest that many milliseconds (rounded up) first, as data stream in.
    int restMs() const;
    // The read after a rest found nothing: the stream paused, so wait for input again.
    void gatherEnded() { afterRead_ = false; }
    // The last read stopped at the terminal's limit with more on its way: wait for input rather
    // than rest, or the driver's buffer fills and the far end is held up.
    void readWasCut() { cut_ = true; }

  private:
    Clock::duration frameLength() const { return !streaming_ ? frame_ : jumping_ ? JumpFrame : streamFrame_; }
    bool frameOver(Clock::time_point now) const { return !paced_ || now - last_ >= frameLength(); }
    void handOver(Clock::time_point now, bool gathered = false);

    Now now_;
    Clock::duration frame_;
    Clock::duration streamFrame_;
    Clock::duration gather_;
    bool streaming_ = false;
    bool jumping_ = false;
    std::size_t batch_ = 0; // bytes queued since the last hand-over
    std::atomic<bool> paced_{true};
    bool held_ = false;
    Clock::time_point last_{}; // the last hand-over
    bool afterRead_ = false;   // a chunk was read and no look found the port empty since
    bool cut_ = false;
    Clock::time_point lastRead_{};
    Clock::duration fillTime_ = Clock::duration::max(); // for RestBytes at the last read's rate
};

} // namespace terminal
