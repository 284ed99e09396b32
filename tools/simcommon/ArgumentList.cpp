/*
 * Holds the command line without the program name and hands it out in order. nextOption takes one
 * argument as an option name, and value then takes either its "=" part or the following argument.
 * value belongs right after nextOption, since nextOption clears any inline value left unused.
 */
#include "ArgumentList.h"

#include <charconv>
#include <utility>

namespace sim {

ArgumentList::ArgumentList(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        args_.emplace_back(argv[i]);
}

std::string ArgumentList::nextOption() {
    inlineValue_.reset();
    // Callers check atEnd() first: args_ is indexed here without a bounds check.
    std::string arg = args_[index_++];
    auto eq = arg.find('=');
    // Only arguments starting with "--" are split, so "--speed=115200" yields "--speed" and keeps
    // "115200", while "-x=1" stays whole.
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        inlineValue_ = arg.substr(eq + 1);
        arg.resize(eq);
    }
    return arg;
}

std::optional<std::string> ArgumentList::value() {
    // std::exchange returns the inline value and clears it, so a second value() call reads the
    // next argument.
    if (inlineValue_)
        return std::exchange(inlineValue_, std::nullopt);
    if (atEnd())
        return std::nullopt;
    return args_[index_++];
}

std::optional<long> parseNumber(std::string_view text, long min, long max) {
    long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars takes a leading minus but no plus sign or spaces; "12x" fails because the parse
    // must reach the end, and "" fails too.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return std::nullopt;
    return v;
}

} // namespace sim
