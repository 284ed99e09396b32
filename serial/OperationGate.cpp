#include "serial/OperationGate.h"

namespace serial {

bool OperationGate::enter() {
    std::lock_guard lock(mutex_);
    if (closing_)
        return false;
    ++inFlight_;
    return true;
}

void OperationGate::leave() {
    std::lock_guard lock(mutex_);
    if (--inFlight_ == 0)
        idle_.notify_all();
}

bool OperationGate::closing() const {
    std::lock_guard lock(mutex_);
    return closing_;
}

void OperationGate::close(const std::function<void()>& wake, const std::function<void()>& teardown) {
    std::unique_lock lock(mutex_);
    if (closing_) {
        idle_.wait(lock, [this] { return closed_; });
        return;
    }
    closing_ = true;
    lock.unlock();
    wake();
    lock.lock();
    idle_.wait(lock, [this] { return inFlight_ == 0; });
    lock.unlock();
    teardown();
    lock.lock();
    closed_ = true;
    idle_.notify_all();
}

} // namespace serial
