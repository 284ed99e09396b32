// The revision a firmware image gives the modem once it has restarted with it: the text after
// "REV:" in the image (printable characters up to a blank or control character, at most 40),
// or else "image <size> bytes sum <XXXX>", the 16-bit sum of all its bytes in hex.
#pragma once

#include <string>

namespace modemsim {

std::string revisionOf(const std::string& image);

} // namespace modemsim
