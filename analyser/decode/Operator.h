// Operator selection: the answer to "AT+COPS?" ("<mode>[,<format>,<oper>[,<AcT>]]") and the
// list of "AT+COPS=?" ("(<stat>,"long","short","numeric"[,<AcT>]),...,,(modes),(formats)").
// A numeric operator is shown as its country and network codes (MCC, MNC).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

struct OperatorEntry {
    int state = 0;        // 0 unknown, 1 available, 2 current, 3 forbidden
    std::string longName; // UTF-8
    std::string shortName;
    std::string numeric;
    std::optional<int> technology;
};

struct CurrentOperator {
    int mode = 0;
    std::optional<int> format;
    std::string name; // UTF-8, as the format gives it
    std::optional<int> technology;
};

std::optional<CurrentOperator> parseCurrentOperator(std::string_view fields);
// The networks of the list; the trailing groups of supported modes and formats are skipped.
std::vector<OperatorEntry> parseOperatorList(std::string_view fields);

// "250 01" → "MCC 250, MNC 01"; other texts are returned as they are.
std::string numericOperatorText(std::string_view numeric);

// The fields after "+COPS:", either form; empty when they do not parse.
std::string describeOperator(std::string_view fields);

} // namespace analyser::decode
