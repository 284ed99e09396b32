/*
 * Keeps the firmware group as a vector of path and tick pairs, which the window mirrors into its
 * check list.
 */
#include "transfer/GroupList.h"

#include "transfer/Texts.h"

#include <algorithm>

namespace transfer {

void addGroupFile(GroupList& list, std::string path) {
    list.push_back({std::move(path), false});
}

std::optional<std::string_view> removeTickedFiles(GroupList& list) {
    // A non-empty list with nothing ticked is left unchanged and still returns no message.
    if (list.empty())
        return text::ListEmpty;
    std::erase_if(list, [](const GroupEntry& entry) { return entry.ticked; });
    return std::nullopt;
}

std::vector<std::string> tickedPaths(const GroupList& list) {
    std::vector<std::string> paths;
    for (const GroupEntry& entry : list) {
        if (entry.ticked)
            paths.push_back(entry.path);
    }
    return paths;
}

} // namespace transfer
