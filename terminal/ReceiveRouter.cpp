#include "terminal/ReceiveRouter.h"

#include <algorithm>

namespace terminal {

struct ReceiveRouter::Listener {
    ReceiveMode mode;
    Receiver receive;
    std::function<void()> entered;
    bool active = true;
};

void ReceiveRouter::entered(ReceiveMode mode) {
    const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener->active && listener->mode == mode && listener->entered)
            listener->entered();
}

Subscription ReceiveRouter::subscribe(ReceiveMode mode, Receiver receive, std::function<void()> entered) {
    auto listener = std::make_shared<Listener>(Listener{mode, std::move(receive), std::move(entered)});
    listeners_.push_back(listener);
    return Subscription([this, alive = std::weak_ptr<bool>(alive_), listener] {
        if (!alive.lock())
            return;
        listener->active = false;
        std::erase(listeners_, listener);
    });
}

void ReceiveRouter::dispatch(const std::uint8_t* bytes, std::size_t count) {
    receivedBytes_ += count;
    const ReceiveMode mode = mode_;
    // A receiver may show a message box, whose event loop delivers the next chunks meanwhile,
    // or end a subscription: the list is walked as it stood.
    const std::vector<std::shared_ptr<Listener>> listeners = listeners_;
    for (const auto& listener : listeners)
        if (listener->active && listener->mode == mode && listener->receive)
            listener->receive(bytes, count);
    ++replies_;
}

} // namespace terminal
