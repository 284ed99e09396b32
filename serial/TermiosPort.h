// A Linux terminal device as a Port. The descriptor is non-blocking; waits use poll() together
// with two eventfds: one that close() signals (and never clears, so every waiter leaves) and one
// that interruptWait() signals for the reader's wait only.
#pragma once

#include "serial/OperationGate.h"
#include "serial/Port.h"

#include <atomic>
#include <mutex>

namespace serial {

class TermiosPort final : public Port {
  public:
    // Takes over `fd` (opened, locked, a terminal): puts it in raw mode and creates the
    // wake-up events. Closes `fd` and returns null on failure.
    static std::unique_ptr<TermiosPort> adopt(std::string name, int fd, Status& status);
    ~TermiosPort() override;

    const std::string& name() const override { return name_; }
    bool isOpen() const override { return !gate_.closing(); }
    void close() override;

    Status readSettings(LineSettings& out) override;
    Status writeSettings(const LineSettings& settings) override;
    Status setQueueSizes(std::size_t input, std::size_t output) override;

    WaitResult waitForInput(int timeoutMs, Status* failure = nullptr) override;
    WaitResult rest(int timeoutMs) override;
    void interruptWait() override;
    void clearInterrupt() override;
    Status queuedInput(std::size_t& count) override;
    Status read(std::uint8_t* buffer, std::size_t capacity, std::size_t& got) override;
    Status write(const std::uint8_t* data, std::size_t count, std::size_t& written, int timeoutMs = -1) override;
    Status purge(unsigned flags) override;
    Status drain() override;

    Status modemLines(ModemLines& out) override;
    Status setBreak(bool on) override;

  private:
    TermiosPort(std::string name, int fd, int closeEvent, int interruptEvent);

    void rememberInitialLines();
    Status applyFrameAndSpeed(const LineSettings& settings);
    Status applyLines(const LineSettings& settings);
    // Waits for input (or, not `forInput`, only for a close or an interrupt).
    WaitResult wait(bool forInput, int timeoutMs, Status* failure);
    WaitResult hangUpOrReady(Status* failure);
    Status waitWritable(int timeoutMs);
    bool takeInterrupt();

    std::string name_;
    int fd_;
    int closeEvent_;
    int interruptEvent_;
    OperationGate gate_;
    std::atomic<bool> interruptPending_{false};

    // What was last asked of the lines, since a pseudo-terminal cannot report them.
    std::mutex settingsMutex_;
    bool ctsOutputFlow_ = false;
    RtsControl rtsControl_ = RtsControl::Enable;
    DtrControl dtrControl_ = DtrControl::Enable;
};

} // namespace serial
