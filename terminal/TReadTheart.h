// The reader thread: waits for input on the port it was given, reads everything queued (at most
// 65536 bytes) and hands it to the GUI thread through a bounded queue, so it reads on while the
// GUI draws; it blocks only while the queue is full. The GUI delivers the chunks to the
// dispatcher in the order read. While paced, the GUI thread is woken at most once a frame for
// all the chunks read meanwhile (HandOverPacer); a held hand-over is made when the frame is over,
// before the reader waits for room, before one of its messages and when it ends. While data
// stream in (paced), the reader rests between reads and takes what gathered in one read.
//
// Threads: the object is made, stopped and destroyed on the GUI thread. The reader thread only
// reads the port (wait, rest, queued count, read) and writes nothing to it itself; a tap may write
// from it through the session's one write path. When the device is gone the reader tells the
// GUI once through `lost` and ends.
#pragma once

#include "serial/Port.h"
#include "terminal/HandOverPacer.h"
#include "terminal/ReaderTap.h"
#include "terminal/ReceiveQueue.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace terminal {

// How a reader starts.
struct ReaderOptions {
    std::size_t queueLimit = ReceiveQueue::DefaultLimit;
    // Sees the first chunk read already.
    std::shared_ptr<ReaderTap> tap;
    // The device went away (the message to show): runs once, instead of the reader's reports.
    std::function<void(const QString& message)> lost;
    // Whether hand-overs start paced to frames, and the clock of the frames (the real one when
    // empty; read on the reader thread).
    bool paced = true;
    HandOverPacer::Now frameClock;
};

class TReadTheart {
  public:
    static constexpr std::size_t ReceiveBufferSize = 65536;

    using Dispatcher = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
    using Reporter = std::function<void(const QString& message)>;

    // `gui` is the object whose thread runs `dispatch`, `report` and `lost`. Reports are shown
    // while the reader waits, after every chunk read before them; none is called after `gui` is
    // gone.
    TReadTheart(std::shared_ptr<serial::Port> port, QObject* gui, Dispatcher dispatch, Reporter report,
                ReaderOptions options = {});
    ~TReadTheart();
    TReadTheart(const TReadTheart&) = delete;
    TReadTheart& operator=(const TReadTheart&) = delete;

    // Asks the thread to stop, wakes it wherever it waits, and joins it; a second call does
    // nothing. Chunks it read before stay queued for deliverPending(). The port is left with no
    // interrupt pending, so a new reader on it starts cleanly.
    void stop();
    // Stops and drops what is queued: nothing is delivered any more, also from a turn already
    // posted to the GUI.
    void abandon();
    bool finished() const { return finished_; }

    // GUI thread: hands every queued chunk to the dispatcher now (before a change of the receive
    // mode, after a stop). Does nothing when called from inside a dispatch.
    void deliverPending();
    const ReceiveQueue& queue() const;
    // GUI thread: from now on `tap` (may be null) sees each chunk read and each dispatch.
    void setTap(std::shared_ptr<ReaderTap> tap);
    // Any thread: whether the GUI thread is woken at most once a frame from the next chunk on.
    void setPaced(bool paced) { pacer_.setPaced(paced); }

  private:
    struct Handover;
    struct Delivery;
    void Execute();
    serial::Status readQueued(std::size_t queued, std::size_t& got, bool& cut);
    bool runOnGui(std::function<void()> work);
    void postDelivery();
    static void postTurn(QObject* gui, std::shared_ptr<Delivery> delivery);

    std::shared_ptr<serial::Port> port_;
    QObject* gui_;
    Reporter report_;
    Reporter lost_;
    std::shared_ptr<Handover> handover_;
    std::shared_ptr<Delivery> delivery_;
    std::atomic<bool> finished_{false};
    bool stopped_ = false; // GUI thread only
    std::vector<std::uint8_t> buffer_;
    std::uint64_t readSequence_ = 0; // reader thread only
    HandOverPacer pacer_;            // reader thread only, but for setPaced()
    std::thread thread_;
};

} // namespace terminal
