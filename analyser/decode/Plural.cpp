/*
 * Picks the Russian noun form for a count from its last digit and its last two digits.
 */
#include "analyser/decode/Plural.h"

namespace analyser::decode {

std::string countText(long n, const char* one, const char* few, const char* many) {
    // The form comes from the absolute value and the sign is kept: 21 gives one, 22 gives few, 12
    // and 112 give many, and -3 prints "-3" with few.
    const long a = n < 0 ? -n : n;
    const long last = a % 10;
    const long lastTwo = a % 100;
    const char* word = many;
    if (last == 1 && lastTwo != 11)
        word = one;
    else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
        word = few;
    return std::to_string(n) + " " + word;
}

} // namespace analyser::decode
