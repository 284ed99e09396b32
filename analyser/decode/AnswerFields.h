// Taking an information line of a modem apart: "+NAME: a,"b, c",(1,2)" gives the name "+NAME"
// and the fields a, "b, c" (quoted) and (1,2) (a group). Numbers are read strictly: a field is a
// number only when it is one, so a garbled line is left undecoded rather than misread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace analyser::decode {

struct Field {
    std::string text; // without the quotes of a quoted field, the spaces around an unquoted one
    bool quoted = false;
};

struct InfoLine {
    std::string name;      // "+CSQ", upper case; empty for a line without "+NAME:"
    std::string_view rest; // what follows the colon and its spaces
};

// The line without the CR, LF and spaces at its ends.
std::string_view trimmed(std::string_view line);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
bool equalsNoCase(std::string_view a, std::string_view b);
// "+NAME:" (also "^NAME:" and "*NAME:") at the start of the line.
InfoLine splitInfo(std::string_view line);
// Fields separated by commas outside quotes and parentheses.
std::vector<Field> splitFields(std::string_view rest);
// The insides of the parenthesised groups at the top level, in order; an empty place between
// two commas gives an empty group.
std::vector<std::string_view> splitGroups(std::string_view rest);

// A decimal number, optionally signed, nothing else.
std::optional<long> toNumber(std::string_view text);
// A field that is a number (quoted or not).
std::optional<long> fieldNumber(const std::vector<Field>& fields, std::size_t index);
bool isHex(std::string_view text);
// Up to eight hexadecimal digits.
std::optional<std::uint32_t> hexNumber(std::string_view text);
// Pairs of hexadecimal digits; nullopt when anything else is in the text.
std::optional<std::vector<std::uint8_t>> hexBytes(std::string_view text);

} // namespace analyser::decode
