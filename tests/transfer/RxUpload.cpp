#include "RxUpload.h"

#include "PtyPeer.h"
#include "transfer/FirmwareLoader.h"

#include <algorithm>
#include <thread>

namespace transfer::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

bool isReply(std::uint8_t b)
{
    return b == 0x06 || b == 0x15;
}

} // namespace

RxUploadResult uploadToRx(const std::string& rx, const std::filesystem::path& workDir,
                          const std::filesystem::path& source, const std::string& received,
                          std::chrono::seconds limit)
{
    RxUploadResult result;
    PtyPeer peer;
    // Checksum mode (no -c), binary, overwrite.
    if (!peer.start({rx, "-q", "-b", "-y", received}, workDir, result.error, true))
        return result;

    std::vector<std::uint8_t> pending;
    std::size_t replies = 0;
    auto read = [&](std::chrono::milliseconds timeout) {
        std::vector<std::uint8_t> got = peer.read(timeout);
        replies += static_cast<std::size_t>(std::count_if(got.begin(), got.end(), isReply));
        return got;
    };
    std::size_t flushBase = 0;
    const auto deadline = Clock::now() + limit;

    Host host;
    host.write = [&](const std::uint8_t* data, std::size_t size) {
        ++result.writes;
        // rx discards its unread input right after each reply; a block that arrived before
        // would be lost until rx's own time-out. Write once that flush has been seen.
        const auto until = Clock::now() + 200ms;
        while (peer.inputFlushes() < flushBase + replies && Clock::now() < until) {
            const auto got = read(2ms);
            pending.insert(pending.end(), got.begin(), got.end());
        }
        return peer.write(data, size);
    };
    FirmwareLoader loader(host, workDir);
    auto feed = [&](std::vector<std::uint8_t> got) { loader.processInput(got.data(), got.size()); };

    while (!loader.tab().flashButtonVisible && Clock::now() < deadline)
        feed(read(100ms));
    if (!loader.tab().flashButtonVisible) {
        result.error = "no NAK from rx";
        return result;
    }
    // The user presses "Прошить" after the modem's NAK.
    for (int i = 0; i < 10; ++i)
        read(5ms);
    flushBase = peer.inputFlushes() - std::min(peer.inputFlushes(), replies);

    loader.chooseFirmwareFile(source);
    const auto started = Clock::now();
    if (!loader.startFlashing()) {
        result.error = "the upload did not start";
        return result;
    }
    while (loader.flashing() && Clock::now() < deadline) {
        if (pending.empty()) {
            feed(read(100ms));
        } else {
            feed(std::move(pending));
            pending.clear();
        }
    }
    result.uploadTime = Clock::now() - started;
    result.completed = !loader.flashing();
    if (!result.completed)
        result.error = "the upload did not complete in time";
    result.exitStatus = peer.wait(5s);
    return result;
}

} // namespace transfer::test
