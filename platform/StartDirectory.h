// The directory that was current when the program started. Relative paths are resolved
// against it: makeCurrent() is called before a relative file is opened.
#pragma once

#include <QString>

namespace platform {

class StartDirectory {
public:
    StartDirectory();                           // records the current directory
    explicit StartDirectory(QString directory); // for tests
    const QString& path() const { return path_; }
    bool makeCurrent() const;
    QString resolve(const QString& relative) const; // path() + "/" + relative
private:
    QString path_;
};

} // namespace platform
