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
    return Host{this, [this] { ++changes; }};
}

void Recorder::clear() {
    clearConsole();
    changes = 0;
}

ScratchDir::ScratchDir(bool withDirectories) {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vz-transfer-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    if (withDirectories) {
        std::filesystem::create_directory(path_ / "Logs");
        std::filesystem::create_directory(path_ / "ReseiveFile");
    }
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path ScratchDir::write(const std::string& name, const Bytes& content) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    return file;
}

Bytes ScratchDir::read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace transfer::test
