// The name under which a received file is stored. It comes from the far end (or the user's
// edit), so only its last component is kept and names that are not a plain file are refused.
#pragma once

#include <string>
#include <string_view>

namespace transfer {

struct ReceiveName {
    std::string name;         // UTF-8, valid when `refusal` is empty
    std::string_view refusal; // the message saying why the name cannot be used
};

// Keeps what follows the last "\", "/" or ":"; refuses an empty name, "." and "..", and names
// with control characters (C0, DEL, C1).
ReceiveName receiveName(std::string_view offered);

// The names an unfinished reception of `name` may be kept under, tried in order until one is
// free: "<name>.part", "<name>.1.part", "<name>.2.part", ...
std::string partName(std::string_view name, int number);

} // namespace transfer
