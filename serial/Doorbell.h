// A descriptor that turns readable when rung, for an owner that waits with poll() or a
// QSocketNotifier: an eventfd.
//
// Threads: ring() from any thread; descriptor() and take() by the owner's thread.
#pragma once

namespace serial {

class Doorbell {
  public:
    Doorbell();
    ~Doorbell();
    Doorbell(const Doorbell&) = delete;
    Doorbell& operator=(const Doorbell&) = delete;

    bool ok() const { return fd_ >= 0; } // false when the system had no eventfd to give (errno says why)
    int descriptor() const { return fd_; }
    void ring();
    // Takes every ring so far: the descriptor is no longer readable.
    void take();

  private:
    int fd_;
};

} // namespace serial
