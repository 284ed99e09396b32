// ZELview's command entry: any typed line is translated into a device command or refused.
// Checked: the result is empty (the error line is shown), "A/" for "#" alone, or "AT@", a
// code of digits and, for the numbered codes, "=" and a decimal number within 32 bits; the
// code is one the typed line spells.
#include "fuzz/FuzzSupport.h"
#include "monitor/CommandTranslator.h"

#include <charconv>

namespace {

bool digits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const std::string command = monitor::TranslateCommand(typed);
    if (typed == "#")
        FUZZ_CHECK(command == "A/");
    if (command.empty() || command == "A/") {
        FUZZ_CHECK(command.empty() || typed == "#");
        return 0;
    }
    FUZZ_CHECK(command.starts_with("AT@"));
    const std::string_view body = std::string_view(command).substr(3);
    const std::size_t equals = body.find('=');
    const std::string_view code = body.substr(0, equals);
    FUZZ_CHECK(digits(code));
    FUZZ_CHECK(code.size() >= 2 && code.size() <= 4);
    FUZZ_CHECK(typed.find(code) != std::string_view::npos);
    if (equals != std::string_view::npos) {
        std::string_view argument = body.substr(equals + 1);
        FUZZ_CHECK(!argument.empty());
        if (argument.front() == '-')
            argument.remove_prefix(1);
        FUZZ_CHECK(digits(argument));
        std::int32_t value = 0;
        const std::string_view signedArgument = body.substr(equals + 1);
        const auto [end, ec] =
            std::from_chars(signedArgument.data(), signedArgument.data() + signedArgument.size(), value);
        FUZZ_CHECK(ec == std::errc() && end == signedArgument.data() + signedArgument.size());
    }
    return 0;
}
