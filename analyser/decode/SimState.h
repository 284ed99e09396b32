// "+CPIN: <code>": whether the SIM card waits for a code, and which.
#pragma once

#include <string>
#include <string_view>

namespace analyser::decode {

// The fields after "+CPIN:"; unknown codes are shown as they came.
std::string describeSimState(std::string_view fields);

} // namespace analyser::decode
