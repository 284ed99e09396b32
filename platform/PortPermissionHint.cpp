/*
 * Builds the Russian hint for a serial open refused by permissions. It requires EACCES, a device
 * whose group is not root's group and may both read and write it, and a group name that resolves;
 * the hint names that group in a usermod command.
 */
#include "platform/PortPermissionHint.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

std::string groupName(gid_t gid) {
    // sysconf may give -1 for no fixed limit, so 4096 bytes is the fallback start; each ERANGE
    // doubles the buffer until the entry fits.
    long size = sysconf(_SC_GETGR_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 4096);
    group entry{};
    group* found = nullptr;
    while (getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    // An unknown gid or any other error leaves found null; the empty name then suppresses the
    // hint.
    return found ? std::string(found->gr_name) : std::string();
}

} // namespace

std::string PortPermissionHint(int error, const std::string& devicePath) {
    if (error != EACCES)
        return {};
    struct stat info {};
    if (stat(devicePath.c_str(), &info) != 0 || info.st_gid == 0)
        return {};
    // Both bits are required: with mode 0640, joining the group would still not allow writing.
    if ((info.st_mode & (S_IRGRP | S_IWGRP)) != (S_IRGRP | S_IWGRP))
        return {};
    const std::string group = groupName(info.st_gid);
    if (group.empty())
        return {};
    return "Порт доступен только группе " + group + ": выполните sudo usermod -aG " + group +
           " $USER и войдите в систему заново.";
}

} // namespace platform
