// The data the receive benchmarks feed: modem-like text and all 256 byte values, reproducible.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

using Bytes = std::vector<std::uint8_t>;

inline Bytes randomText(std::size_t size, unsigned seed) {
    // Latin and Cyrillic letters, digits and punctuation in lines of 0 to 80 characters.
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 ,.:;+-=()\"'?!"
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xE0\xE1\xE2\xE3\xE4"
        "\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    std::mt19937 random(seed);
    Bytes data;
    data.reserve(size + 2); // the last line's end may overshoot before the cut
    while (data.size() < size) {
        const std::size_t length = random() % 81;
        for (std::size_t i = 0; i < length && data.size() < size; ++i)
            data.push_back(static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]));
        data.push_back('\r');
        data.push_back('\n');
    }
    data.resize(size);
    return data;
}

inline Bytes randomBinary(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(random() >> 24);
    return data;
}

} // namespace bench
