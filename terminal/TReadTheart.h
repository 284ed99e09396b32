// The reader thread: waits for input on the port it was given, reads everything queued (at most
// 65536 bytes) and hands it to the GUI thread synchronously, then sets ReplyReceived.
#pragma once

#include "serial/Port.h"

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

class TReadTheart {
public:
    static constexpr std::size_t ReceiveBufferSize = 65536;

    using Dispatcher = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
    using Reporter = std::function<void(const QString& message)>;

    // `gui` is the object whose thread runs `dispatch` and `report`; both are called there while
    // the reader waits, and neither is called after the GUI object is gone.
    TReadTheart(std::shared_ptr<serial::Port> port, QObject* gui, Dispatcher dispatch, Reporter report,
                std::atomic<bool>& replyReceived);
    ~TReadTheart();
    TReadTheart(const TReadTheart&) = delete;
    TReadTheart& operator=(const TReadTheart&) = delete;

    // Asks the thread to stop, wakes it wherever it waits, and joins it.
    void stop();
    bool finished() const { return finished_; }

private:
    struct Handover;
    void Execute();
    serial::Status readQueued(std::size_t queued, std::size_t& got);
    bool runOnGui(std::function<void()> work);

    std::shared_ptr<serial::Port> port_;
    QObject* gui_;
    Dispatcher dispatch_;
    Reporter report_;
    std::atomic<bool>& replyReceived_;
    std::shared_ptr<Handover> handover_;
    std::atomic<bool> finished_{false};
    std::vector<std::uint8_t> buffer_;
    std::thread thread_;
};

} // namespace terminal
