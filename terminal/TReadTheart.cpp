#include "terminal/TReadTheart.h"

#include <QMetaObject>
#include <QPointer>

namespace terminal {

// Shared between the reader and the queued calls it posts, so a call that runs after the reader
// gave up waiting (because it was stopped) still finds valid state.
struct TReadTheart::Handover {
    std::mutex mutex;
    std::condition_variable done;
    bool stopRequested = false;
    std::uint64_t posted = 0;
    std::uint64_t completed = 0;
};

TReadTheart::TReadTheart(std::shared_ptr<serial::Port> port, QObject* gui, Dispatcher dispatch, Reporter report,
                         std::atomic<bool>& replyReceived)
    : port_(std::move(port)), gui_(gui), dispatch_(std::move(dispatch)), report_(std::move(report)),
      replyReceived_(replyReceived), handover_(std::make_shared<Handover>()), buffer_(ReceiveBufferSize) {
    thread_ = std::thread([this] { Execute(); });
}

TReadTheart::~TReadTheart() { stop(); }

void TReadTheart::stop() {
    {
        std::lock_guard lock(handover_->mutex);
        handover_->stopRequested = true;
    }
    handover_->done.notify_all();
    port_->interruptWait();
    if (thread_.joinable()) thread_.join();
}

bool TReadTheart::runOnGui(std::function<void()> work) {
    std::shared_ptr<Handover> handover = handover_;
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(handover->mutex);
        if (handover->stopRequested) return false;
        ticket = ++handover->posted;
    }
    QMetaObject::invokeMethod(
        gui_,
        [handover, work = std::move(work), ticket] {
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

serial::Status TReadTheart::readQueued(std::size_t queued, std::size_t& got) {
    // The driver queue is meant to hold up to 64 KiB; a Linux pseudo-terminal hands out 4 KiB at
    // a time, so keep taking what is queued until the buffer is full or the queue is empty.
    got = 0;
    while (got < buffer_.size() && queued > 0) {
        std::size_t n = 0;
        serial::Status read = port_->read(buffer_.data() + got, std::min(queued, buffer_.size() - got), n);
        if (!read) return got > 0 ? serial::Status::ok() : read;
        if (n == 0) break;
        got += n;
        if (!port_->queuedInput(queued)) break;
    }
    return serial::Status::ok();
}

void TReadTheart::Execute() {
    auto stopping = [this] {
        std::lock_guard lock(handover_->mutex);
        return handover_->stopRequested;
    };
    while (!stopping()) {
        serial::Status failure;
        const serial::WaitResult waited = port_->waitForInput(-1, &failure);
        if (waited == serial::WaitResult::Closed) break; // stop() woke us, or the port went away
        if (waited == serial::WaitResult::Failed) {
            // The device is gone (unplugged adapter): end instead of spinning on a dead port.
            const QString text = QString::fromUtf8("Ошибка потока при чтении из COM порта №") +
                                 QString::number(failure.code);
            runOnGui([report = report_, text] { report(text); });
            break;
        }
        if (waited != serial::WaitResult::Ready) continue;
        std::size_t queued = 0;
        if (!port_->queuedInput(queued)) {
            runOnGui([report = report_] { report(QStringLiteral("Error clearing port")); });
            continue;
        }
        if (queued == 0) continue;
        std::size_t got = 0;
        const serial::Status read = readQueued(queued, got);
        if (!read) {
            const QString text = QString::fromUtf8("Ошибка чтения №") + QString::number(read.code);
            runOnGui([report = report_, text] { report(text); });
            continue;
        }
        if (got == 0) continue;
        // The posted call owns its copy: if we are stopped before it runs, it still shows the
        // chunk read just before the release, and nothing here can touch it meanwhile.
        auto chunk = std::make_shared<std::vector<std::uint8_t>>(buffer_.begin(), buffer_.begin() + got);
        runOnGui([dispatch = dispatch_, chunk] { dispatch(chunk->data(), chunk->size()); });
        replyReceived_ = true;
    }
    finished_ = true;
}

} // namespace terminal
