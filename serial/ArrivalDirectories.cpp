/*
 * Lists the directories to watch for a returning serial port, each made absolute and normalized so
 * that duplicates compare equal.
 */
#include "serial/DeviceArrivals.h"

#include <algorithm>
#include <filesystem>

namespace serial {

std::vector<std::string> arrivalDirectories(const PortIdentity& identity, const SystemLayout& layout) {
    if (identity.kind == PortIdentity::Kind::Network)
        return {};
    namespace fs = std::filesystem;
    const auto normal = [](const std::string& path) {
        return fs::absolute(fs::path(path)).lexically_normal().string();
    };
    std::vector<std::string> directories{normal(layout.devDir), normal(layout.devDir + "/serial/by-id"),
                                         normal(layout.devDir + "/serial/by-path")};
    if (!identity.name.empty()) {
        // For the name "/tmp/sim/ttyS9" this is "/tmp/sim", which is added; a name directly under
        // devDir yields devDir itself, which is already listed.
        const std::string chosenIn = fs::absolute(fs::path(identity.name)).lexically_normal().parent_path().string();
        if (std::find(directories.begin(), directories.end(), chosenIn) == directories.end())
            directories.push_back(chosenIn);
    }
    return directories;
}

} // namespace serial
