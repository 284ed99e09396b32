// One opened end of a VirtualCable. All state lives in the cable, under its one mutex; the
// port only remembers which end and which opening it is.
#pragma once

#include "serial/Deadline.h"
#include "serial/VirtualCable.h"

namespace serial {

class VirtualPort final : public Port {
  public:
    VirtualPort(std::shared_ptr<VirtualCable> cable, int side, std::uint64_t session, std::string name);
    ~VirtualPort() override;

    const std::string& name() const override { return name_; }
    bool isOpen() const override;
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
    using Lock = std::unique_lock<std::mutex>;

    bool mine() const; // expects the cable's mutex held
    // Closed or injected failure for `op`; ok when the operation may go on. Mutex held.
    Status admit(Operation op) const;
    Lock lock() const { return Lock(cable_->mutex_); }
    VirtualCable::End& end() const { return cable_->ends_[side_]; }
    // An interrupt came for this end's wait: it is taken. Expects the cable's mutex held.
    bool takeInterrupt() const;
    // Waits for a change until `deadline`; false when it had already passed.
    bool waitChange(Lock& held, const Deadline& deadline) const;
    std::size_t room() const;

    std::shared_ptr<VirtualCable> cable_;
    int side_;
    std::uint64_t session_;
    std::string name_;
};

} // namespace serial
