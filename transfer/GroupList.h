// The ticked list of firmware files ("ПРОШИВАНИЕ ГРУППЫ ФАЙЛОВ:"), as plain list operations the
// window applies to its check list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transfer {

struct GroupEntry {
    std::string path;
    bool ticked = false;
    friend bool operator==(const GroupEntry&, const GroupEntry&) = default;
};

using GroupList = std::vector<GroupEntry>;

// "Добавить": appends the path, not ticked.
void addGroupFile(GroupList& list, std::string path);
// "Удалить": removes every ticked entry, keeping the others in order. Returns the message to
// show instead when the list is empty.
std::optional<std::string_view> removeTickedFiles(GroupList& list);
// The paths of the ticked entries in list order.
std::vector<std::string> tickedPaths(const GroupList& list);

} // namespace transfer
