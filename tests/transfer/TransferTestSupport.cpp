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
    Host h;
    h.write = [this](const std::uint8_t* data, std::size_t size) {
        if (failWrites)
            return false;
        writes.emplace_back(data, data + size);
        if (onWrite)
            onWrite(writes.back());
        return true;
    };
    h.print = [this](std::string_view printed, Rgb colour) { prints.push_back({std::string(printed), colour}); };
    h.message = [this](const std::string& shown) { messages.push_back(shown); };
    h.changed = [this] { ++changes; };
    return h;
}

std::string Recorder::wire() const {
    std::string all;
    for (const Bytes& w : writes)
        all.append(w.begin(), w.end());
    return all;
}

std::string Recorder::screen() const {
    std::string all;
    for (const Printed& p : prints)
        all += p.bytes;
    return all;
}

void Recorder::clear() {
    writes.clear();
    prints.clear();
    messages.clear();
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
