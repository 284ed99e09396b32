// Russian nouns after numbers: 1 минута, 2 минуты, 5 минут, 11 минут, 21 минута.
#pragma once

#include <string>

namespace analyser::decode {

// The number, a space and the noun in the form the number needs.
std::string countText(long n, const char* one, const char* few, const char* many);

} // namespace analyser::decode
