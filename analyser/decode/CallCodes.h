// Calls and connections: RING, "+CRING: <type>", "+CLIP: <number>,<type>,...,<validity>",
// "+CCWA: <number>,<type>,<class>", and the results that end a dial or a connection
// (NO CARRIER, BUSY, NO ANSWER, NO DIALTONE, CONNECT [<rate>]).
#pragma once

#include <string>
#include <string_view>

namespace analyser::decode {

// A line without "+NAME:" (RING, NO CARRIER, CONNECT 9600 ...); empty for others.
std::string describeCallResult(std::string_view line);
// The fields after "+CRING:", "+CLIP:" or "+CCWA:"; empty when they do not parse.
std::string describeCallCode(std::string_view name, std::string_view fields);

} // namespace analyser::decode
