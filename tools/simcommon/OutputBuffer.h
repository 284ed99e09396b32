// Bytes waiting to be written to a non-blocking descriptor. The event loop appends freely,
// asks for POLLOUT while the buffer is not empty, and flushes when the descriptor is ready.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace sim {

class OutputBuffer {
  public:
    enum class Kind { File, Socket }; // sockets are written with MSG_NOSIGNAL

    explicit OutputBuffer(Kind kind = Kind::File) : kind_(kind) {}

    void append(std::string_view bytes) { data_.append(bytes); }
    bool empty() const { return pending() == 0; }
    std::size_t pending() const { return data_.size() - offset_; }
    void clear() {
        data_.clear();
        offset_ = 0;
    }

    // Writes as much as the descriptor takes now. Returns false on an error other than
    // "would block" (the peer has gone); the errno value is left in `err`.
    bool flush(int fd, int& err);

  private:
    Kind kind_;
    std::string data_;
    std::size_t offset_ = 0;
};

} // namespace sim
