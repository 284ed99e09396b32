/*
 * Byte-string helpers and the recording host used by all the transfer tests.
 */
#include "TransferTestSupport.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace transfer::test {

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string text(const Bytes& data) {
    return std::string(data.begin(), data.end());
}

std::string zeros(std::size_t count) {
    return std::string(count, '\0');
}

Bytes randomBytes(std::size_t size, std::uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes data(size);
    for (auto& b : data)
        b = static_cast<std::uint8_t>(generator() >> 24);
    return data;
}

Host Recorder::host() {
    // The host keeps `this`, so the recorder must outlive any core given this host; each change
    // callback adds one to `changes`.
    return Host{this, [this] { ++changes; }};
}

void Recorder::clear() {
    clearConsole();
    changes = 0;
}

} // namespace transfer::test
