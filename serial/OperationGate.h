// Lets operations on a descriptor run from several threads while one of them closes it: close
// waits until every operation that got in has left, and no operation gets in after close began.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace serial {

class OperationGate {
  public:
    // False once closing has begun; on true the caller must call leave().
    bool enter();
    void leave();
    bool closing() const;

    // Bars new operations, calls `wake` so blocked ones return, waits until none is left and
    // then calls `teardown` once. A second caller returns when the first has torn down.
    void close(const std::function<void()>& wake, const std::function<void()>& teardown);

  private:
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    int inFlight_ = 0;
    bool closing_ = false;
    bool closed_ = false;
};

// Holds the gate for the length of one operation.
class GateVisit {
  public:
    explicit GateVisit(OperationGate& gate) : gate_(gate), entered_(gate.enter()) {}
    ~GateVisit() {
        if (entered_)
            gate_.leave();
    }
    GateVisit(const GateVisit&) = delete;
    GateVisit& operator=(const GateVisit&) = delete;
    explicit operator bool() const { return entered_; }

  private:
    OperationGate& gate_;
    bool entered_;
};

} // namespace serial
