// File names inside the files the program writes. Names on this system are UTF-8; the files
// hold Windows-1251, like every file of the program.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace scripts {

// The name in Windows-1251, or nothing when it is not UTF-8 or holds a character the code page
// lacks (such a name cannot be written without changing it).
std::optional<std::string> pathToCp1251(std::string_view utf8Name);

// A Windows-1251 name as the system spells it (UTF-8).
std::string pathFromCp1251(std::string_view cp1251Name);

} // namespace scripts
