/*
 * request() posts run() once minMs has passed since the last drawing, or else starts timer_ for
 * the rest of that time; pending() turns repeated requests into no-ops. within_ calls request()
 * when it fires, and run() stops it, so a drawing that comes sooner takes the deferred one along.
 */
#include "terminal/FrameFollower.h"

namespace terminal {

FrameFollower::FrameFollower(int minMs, std::function<void()> draw, QObject* parent)
    : QObject(parent), minMs_(minMs), draw_(std::move(draw)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FrameFollower::run);
    within_.setSingleShot(true);
    connect(&within_, &QTimer::timeout, this, &FrameFollower::request);
}

void FrameFollower::requestWithin(int ms) {
    if (pending() || within_.isActive())
        return;
    // Nothing drawn for that long: no frame is coming to ride on.
    if (!last_.isValid() || last_.elapsed() >= ms)
        return request();
    within_.start(ms);
}

void FrameFollower::request() {
    if (pending())
        return;
    // When nothing has been drawn yet, minMs counts as passed; with minMs 25 and 10 ms since the
    // last drawing, timer_ waits 15 ms.
    const qint64 since = last_.isValid() ? last_.elapsed() : minMs_;
    if (since < minMs_) {
        timer_.start(static_cast<int>(minMs_ - since));
        return;
    }
    posted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            posted_ = false;
            run();
        },
        Qt::QueuedConnection);
}

void FrameFollower::run() {
    within_.stop();
    last_.start();
    draw_();
}

} // namespace terminal
