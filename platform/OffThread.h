// Runs a call that waits on a network serial server's answer on a thread of its own, while the
// GUI thread goes on drawing and running its timers (a nested event loop, as a message box has).
// The user's input waits until the answer is in, bounded by the server's time-outs, so no second
// change of the same port can start in between. Used by both programs.
#pragma once

#include <QEventLoop>
#include <QMetaObject>

#include <optional>
#include <thread>
#include <utility>

namespace platform {

// GUI thread. `work` runs on another thread and must not touch widgets.
template <typename Work> auto waitOffThread(Work work) -> decltype(work()) {
    using Result = decltype(work());
    std::optional<Result> result;
    QEventLoop loop;
    std::thread worker([&] {
        result.emplace(work());
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    return std::move(*result);
}

} // namespace platform
