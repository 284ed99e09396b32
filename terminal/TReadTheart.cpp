#include "terminal/TReadTheart.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <algorithm>
#include <pthread.h>
#include <utility>

namespace terminal {

namespace {
// One event-loop turn delivers at most this long, so the screen is drawn between turns.
constexpr qint64 TurnBudgetNs = 8'000'000;
} // namespace

// Shared between the reader and the calls it posts, so a call that runs after the reader gave
// up waiting (because it was stopped) still finds valid state.
struct TReadTheart::Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool stopRequested = false;
    std::uint64_t posted = 0;
    std::uint64_t completed = 0;
};

// The GUI side of the queue: also outlives the reader for deliveries posted before its end.
struct TReadTheart::Delivery {
    Delivery(std::size_t limit, Dispatcher d) : queue(limit), dispatch(std::move(d)) {}
    ReceiveQueue queue;
    Dispatcher dispatch;
    bool delivering = false;
    bool abandoned = false; // GUI thread only
    std::uint64_t delivered = 0;
    std::mutex tapMutex;
    std::shared_ptr<ReaderTap> tap;

    std::shared_ptr<ReaderTap> currentTap() {
        std::lock_guard lock(tapMutex);
        return tap;
    }

    // Returns true when chunks are left because the turn's time was used up.
    bool deliver(qint64 budgetNs) {
        if (delivering || abandoned)
            return false; // a dispatch runs a nested loop: its chunks come after it
        delivering = true;
        QElapsedTimer clock;
        clock.start();
        ReceiveQueue::Chunk chunk;
        bool left = false;
        while (!abandoned && queue.pop(chunk)) {
            ++delivered;
            if (std::shared_ptr<ReaderTap> t = currentTap())
                t->delivering(delivered);
            dispatch(chunk.data(), chunk.size());
            if (budgetNs > 0 && clock.nsecsElapsed() > budgetNs) {
                left = true;
                break;
            }
        }
        delivering = false;
        return left;
    }
};

TReadTheart::TReadTheart(std::shared_ptr<serial::Port> port, QObject* gui, Dispatcher dispatch, Reporter report,
                         ReaderOptions options)
    : port_(std::move(port)), gui_(gui), report_(std::move(report)), lost_(std::move(options.lost)),
      handover_(std::make_shared<Handover>()),
      delivery_(std::make_shared<Delivery>(options.queueLimit, std::move(dispatch))), buffer_(ReceiveBufferSize),
      pacer_(std::move(options.frameClock)) {
    pacer_.setPaced(options.paced);
    setTap(std::move(options.tap));
    thread_ = std::thread([this] { Execute(); });
}

TReadTheart::~TReadTheart() {
    stop();
}

void TReadTheart::stop() {
    if (std::exchange(stopped_, true))
        return;
    {
        std::lock_guard lock(handover_->mutex);
        handover_->stopRequested = true;
    }
    handover_->done.notify_all();
    delivery_->queue.stop();
    port_->interruptWait();
    if (thread_.joinable())
        thread_.join();
    // The thread may have seen its stop request before waiting again: its interrupt is left.
    port_->clearInterrupt();
}

void TReadTheart::abandon() {
    stop();
    delivery_->abandoned = true;
    ReceiveQueue::Chunk chunk;
    while (delivery_->queue.pop(chunk)) {
    }
}

void TReadTheart::deliverPending() {
    delivery_->deliver(0);
}

const ReceiveQueue& TReadTheart::queue() const {
    return delivery_->queue;
}

void TReadTheart::setTap(std::shared_ptr<ReaderTap> tap) {
    if (tap)
        tap->attached();
    std::lock_guard lock(delivery_->tapMutex);
    delivery_->tap = std::move(tap);
}

void TReadTheart::postDelivery() {
    postTurn(gui_, delivery_);
}

void TReadTheart::postTurn(QObject* gui, std::shared_ptr<Delivery> delivery) {
    // What is left for lack of time waits for the next turn, behind the repaints that came
    // meanwhile.
    QMetaObject::invokeMethod(
        gui,
        [gui, delivery] {
            if (delivery->deliver(TurnBudgetNs))
                postTurn(gui, delivery);
        },
        Qt::QueuedConnection);
}

bool TReadTheart::runOnGui(std::function<void()> work) {
    std::shared_ptr<Handover> handover = handover_;
    std::shared_ptr<Delivery> delivery = delivery_;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(handover->mutex);
        if (handover->stopRequested)
            return false;
        ticket = ++handover->posted;
    }
    QMetaObject::invokeMethod(
        gui_,
        [handover, delivery, work = std::move(work), ticket] {
            delivery->deliver(0); // what was read before the message is shown before it
            work();
            {
                std::lock_guard lock(handover->mutex);
                handover->completed = ticket;
            }
            handover->done.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(handover->mutex);
    handover->done.wait(lock, [&] { return handover->completed >= ticket || handover->stopRequested; });
    return handover->completed >= ticket;
}

serial::Status TReadTheart::readQueued(std::size_t queued, std::size_t& got, bool& cut) {
    // Everything queued at the event (and what came since), up to the buffer's size. The driver
    // queue is meant to hold up to 64 KiB, but a Linux terminal hands out at most its line
    // discipline's buffer a read (4 KiB less the slot it keeps free): after such a read, look
    // again for what was pushed in behind it. Should the driver not have pushed it in yet, the
    // last read, a full one, is `cut`.
    constexpr std::size_t TerminalReadLimit = 4095;
    got = 0;
    cut = false;
    std::size_t wanted = queued;
    while (got < buffer_.size() && got < wanted) {
        std::size_t n = 0;
        serial::Status read = port_->read(buffer_.data() + got, buffer_.size() - got, n);
        if (!read)
            return got > 0 ? serial::Status::ok() : read;
        if (n == 0)
            break;
        got += n;
        cut = n == TerminalReadLimit;
        std::size_t more = 0;
        if (got >= wanted && n >= TerminalReadLimit && port_->queuedInput(more))
            wanted = got + more;
    }
    return serial::Status::ok();
}

void TReadTheart::Execute() {
    pthread_setname_np(pthread_self(), "TReadTheart");
    auto stopping = [this] {
        std::lock_guard lock(handover_->mutex);
        return handover_->stopRequested;
    };
    // A message is shown after everything read before it, so nothing is held any more.
    auto say = [this](Reporter report, const QString& text) {
        if (runOnGui([report, text] { report(text); }))
            pacer_.handedOver();
    };
    while (!stopping()) {
        if (pacer_.heldDue())
            postDelivery();
        std::size_t queued = 0;
        if (const int rest = pacer_.restMs(); rest > 0) {
            // Data stream in: let the next batch gather, but hand over a held one in time.
            const int held = pacer_.waitLimitMs();
            if (port_->rest(held >= 0 ? std::min(rest, held) : rest) == serial::WaitResult::Closed)
                break;
            continue;
        } else if (rest == 0) {
            // The batch that gathered, read without waiting. Nothing (or a port that fails to
            // say) ends the gathering: the wait below tells a pause from a lost device.
            if (!port_->queuedInput(queued) || queued == 0) {
                pacer_.gatherEnded();
                continue;
            }
        } else {
            serial::Status failure;
            const serial::WaitResult waited = port_->waitForInput(pacer_.waitLimitMs(), &failure);
            if (waited == serial::WaitResult::Closed)
                break; // stop() woke us, or the port went away
            if (waited == serial::WaitResult::Failed) {
                // The device is gone (unplugged adapter): end instead of spinning on a dead port.
                say(lost_ ? lost_ : report_,
                    QString::fromUtf8("Ошибка потока при чтении из COM порта №") + QString::number(failure.code));
                break;
            }
            if (waited != serial::WaitResult::Ready)
                continue;
            if (!port_->queuedInput(queued)) {
                say(report_, QStringLiteral("Error clearing port"));
                continue;
            }
            if (queued == 0)
                continue;
        }
        std::size_t got = 0;
        bool cut = false;
        const serial::Status read = readQueued(queued, got, cut);
        if (!read) {
            say(report_, QString::fromUtf8("Ошибка чтения №") + QString::number(read.code));
            continue;
        }
        if (got == 0)
            continue;
        ++readSequence_;
        if (std::shared_ptr<ReaderTap> tap = delivery_->currentTap())
            tap->read(readSequence_, buffer_.data(), got);
        // Never wait for room while the window has not been told there is something to take.
        if (delivery_->queue.full() && pacer_.releaseHeld())
            postDelivery();
        // The queue owns its copy: the buffer is free for the next read at once.
        const bool windowIdle = delivery_->queue.push(ReceiveQueue::Chunk(buffer_.begin(), buffer_.begin() + got));
        if (pacer_.chunkQueued(windowIdle, got))
            postDelivery();
        if (cut)
            pacer_.readWasCut();
    }
    if (pacer_.releaseHeld())
        postDelivery();
    finished_ = true;
}

} // namespace terminal
