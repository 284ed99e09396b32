// The directory that was current when the program started. Relative paths are resolved
// against it, never against the process's current directory (which it does not change: two
// windows of two start folders may share a process).
#pragma once

#include <QString>

namespace platform {

class StartDirectory {
  public:
    StartDirectory();                           // records the current directory
    explicit StartDirectory(QString directory); // for tests
    const QString& path() const { return path_; }
    QString resolve(const QString& relative) const; // path() + "/" + relative
  private:
    QString path_;
};

} // namespace platform
