// Runs a drawing after the turn of the event loop that asked for it, at most once per `minMs`.
// A request that comes when the last drawing is that long ago or more is served later in the
// same turn, so the window wakes once for a hand-over of received bytes and the picture of
// them; an earlier one waits for a timer at the end of that time. Many requests in one turn
// draw once. GUI thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <functional>

namespace terminal {

class FrameFollower : public QObject {
    Q_OBJECT
  public:
    // Forty pictures a second at most. The reader's hand-overs come 33 ms apart while data stream
    // in, so each is drawn in its own turn; a burst drained as fast as it comes is drawn no more
    // often than that, leaving the time to the bytes.
    static constexpr int PictureMs = 25;

    FrameFollower(int minMs, std::function<void()> draw, QObject* parent);
    void request();
    // Asks for a drawing within `ms`, or with the next one request() brings sooner: for a change
    // nobody waits for (the cursor's blink), which while data stream in rides on their frame
    // instead of costing a picture of its own. With nothing drawn for `ms`, it is a request().
    void requestWithin(int ms);
    bool pending() const { return posted_ || timer_.isActive(); }

  private:
    void run();

    int minMs_;
    std::function<void()> draw_;
    QTimer timer_;
    QTimer within_;
    QElapsedTimer last_;
    bool posted_ = false;
};

} // namespace terminal
