#include "terminal/WorkCharLog.h"

#include <QFile>
#include <cerrno>

namespace terminal {

int WorkCharLog::create(const QString& path) {
    close();
    file_ = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file_) return error_ = errno;
    std::setvbuf(file_, nullptr, _IOFBF, 64 * 1024);
    return error_ = 0;
}

bool WorkCharLog::append(const std::uint8_t* bytes, std::size_t count) {
    if (!file_) return false;
    if (std::fwrite(bytes, 1, count, file_) != count) {
        error_ = errno;
        return false;
    }
    return true;
}

bool WorkCharLog::flush() {
    if (!file_) return true;
    if (std::fflush(file_) != 0) {
        error_ = errno;
        return false;
    }
    return true;
}

void WorkCharLog::close() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
}

} // namespace terminal
