// A small reader for "--option value" and "--option=value" command lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class ArgumentList {
  public:
    ArgumentList(int argc, char** argv);
    explicit ArgumentList(std::vector<std::string> args) : args_(std::move(args)) {}

    bool atEnd() const { return index_ >= args_.size(); }
    // The next option's name ("--link"); its value, if given with "=", is kept for value().
    std::string nextOption();
    // The value of the option just read: after "=", or the following argument.
    std::optional<std::string> value();

  private:
    std::vector<std::string> args_;
    std::size_t index_ = 0;
    std::optional<std::string> inlineValue_;
};

// Parses a whole decimal number within [min, max].
std::optional<long> parseNumber(std::string_view text, long min, long max);

} // namespace sim
