// The WorkChar log: every byte the terminal screen shows during one run, raw. Written through a
// buffer; the owner calls flush() at least once a second so a crash loses at most that much.
#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>

namespace terminal {

class WorkCharLog {
public:
    WorkCharLog() = default;
    ~WorkCharLog() { close(); }
    WorkCharLog(const WorkCharLog&) = delete;
    WorkCharLog& operator=(const WorkCharLog&) = delete;

    // Creates or truncates the file; on failure returns the errno.
    int create(const QString& path);
    bool isOpen() const { return file_ != nullptr; }
    bool append(const std::uint8_t* bytes, std::size_t count);
    bool flush();
    void close();
    int lastError() const { return error_; }

private:
    std::FILE* file_ = nullptr;
    int error_ = 0;
};

} // namespace terminal
