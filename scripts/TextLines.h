// Splitting file bytes into lines the two ways the program reads its text files.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scripts {

// Command lists and editor files: a line ends at CR LF, LF or CR. A final line end does not
// add an empty entry; blank lines in between are kept.
std::vector<std::string> splitListLines(std::string_view bytes);

// Scripts and the configuration files: a line ends at LF or CR LF, a CR not followed by LF is
// dropped from its line, and a Ctrl-Z (0x1A) ends the file.
std::vector<std::string> readTextLines(std::string_view bytes);

// An editor's text (lines separated by LF, as the widget gives them) as file bytes with CR LF
// between lines; existing CR LF pairs are kept, nothing is added at the end.
std::string toCrLf(std::string_view text);

} // namespace scripts
