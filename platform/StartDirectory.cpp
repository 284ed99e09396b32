#include "platform/StartDirectory.h"

#include <QDir>

namespace platform {

StartDirectory::StartDirectory() : path_(QDir::currentPath()) {}
StartDirectory::StartDirectory(QString directory) : path_(std::move(directory)) {}

bool StartDirectory::makeCurrent() const { return QDir::setCurrent(path_); }

QString StartDirectory::resolve(const QString& relative) const {
    return QDir(path_).filePath(relative);
}

} // namespace platform
