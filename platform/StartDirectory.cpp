/*
 * Holds a directory fixed at construction and joins names onto it without touching the process's
 * current directory.
 */
#include "platform/StartDirectory.h"

#include <QDir>

namespace platform {

StartDirectory::StartDirectory() : path_(QDir::currentPath()) {}
StartDirectory::StartDirectory(QString directory) : path_(std::move(directory)) {}

// QDir::filePath returns an absolute `relative` unchanged.
QString StartDirectory::resolve(const QString& relative) const {
    return QDir(path_).filePath(relative);
}

} // namespace platform
