/*
 * Manages one named symbolic link. replaceSymlink does the one-step replacement, create remembers
 * the path and target, and moveTo points the link elsewhere. remove unlinks only while the link
 * still reads as the remembered target, so a link that now points elsewhere is kept.
 */
#include "StableLink.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sim {

namespace {

std::string readLink(const std::string& path) {
    char buf[PATH_MAX] = {};
    // One byte is held back because readlink adds no terminator; a failure or an empty result
    // gives an empty string.
    ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
}

} // namespace

bool replaceSymlink(const std::string& linkPath, const std::string& target, std::string& error) {
    // The process id in the temporary name keeps two processes replacing the same link from
    // sharing one temporary.
    const std::string temporary = linkPath + ".new-" + std::to_string(::getpid());
    ::unlink(temporary.c_str());
    if (::symlink(target.c_str(), temporary.c_str()) != 0) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    // rename puts the new link over the old one in one step, so the name never goes missing.
    if (::rename(temporary.c_str(), linkPath.c_str()) != 0) {
        error = linkPath + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

void StableLink::remove() {
    // remove clears target_ but keeps linkPath_, so moveTo can make the link again.
    if (!linkPath_.empty() && readLink(linkPath_) == target_)
        ::unlink(linkPath_.c_str());
    target_.clear();
}

bool StableLink::create(const std::string& linkPath, const std::string& target, std::string& error) {
    struct stat st {};
    // lstat does not follow links, so any existing symbolic link may be replaced, even one whose
    // target is gone; a missing path goes straight on to creation.
    if (::lstat(linkPath.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        error = linkPath + ": exists and is not a symbolic link";
        return false;
    }
    if (!replaceSymlink(linkPath, target, error))
        return false;
    linkPath_ = linkPath;
    target_ = target;
    return true;
}

bool StableLink::moveTo(const std::string& target, std::string& error) {
    // Without an earlier create there is no link to move, and the call succeeds.
    if (linkPath_.empty())
        return true;
    if (!replaceSymlink(linkPath_, target, error))
        return false;
    target_ = target;
    return true;
}

} // namespace sim
