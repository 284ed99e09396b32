#include "RxUpload.h"

#include "PtyPeer.h"
#include "transfer/FirmwareLoader.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <thread>

namespace transfer::test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

} // namespace

RxUploadResult uploadToRx(const std::string& rx, const std::filesystem::path& workDir,
                          const std::filesystem::path& source, const std::string& received,
                          std::chrono::seconds limit) {
    RxUploadResult result;
    PtyPeer peer;
    // Checksum mode (no -c), binary, overwrite.
    if (!peer.start({rx, "-q", "-b", "-y", received}, workDir, result.error, true))
        return result;

    std::vector<std::uint8_t> pending;
    bool first = true;
    std::size_t flushesAtWrite = 0;
    const auto deadline = Clock::now() + limit;

    sim::LinkConsole console([&](const std::uint8_t* data, std::size_t size) {
        ++result.writes;
        // rx discards its unread input right after each reply; a block that arrived before
        // would be lost until rx's own time-out. Write once rx has flushed since our last write
        // (rx only replies to what we wrote, so that flush follows its reply).
        const auto until = Clock::now() + 200ms;
        while (!first && peer.inputFlushes() == flushesAtWrite && Clock::now() < until) {
            const auto got = peer.read(2ms);
            pending.insert(pending.end(), got.begin(), got.end());
        }
        first = false;
        const bool written = peer.write(data, size);
        flushesAtWrite = peer.inputFlushes();
        return written;
    });
    Host host{&console, {}};
    sim::VirtualTimers time; // rx keeps its own time; the loader's time-outs stay out of the way
    FirmwareLoader loader(host, time, workDir);
    auto feed = [&](std::vector<std::uint8_t> got) { loader.processInput(got.data(), got.size()); };

    while (!loader.tab().flashButtonVisible && Clock::now() < deadline)
        feed(peer.read(100ms));
    if (!loader.tab().flashButtonVisible) {
        result.error = "no NAK from rx";
        return result;
    }
    // The user presses "Прошить" a moment after the modem's NAK: rx has flushed by then.
    for (int i = 0; i < 10; ++i)
        peer.read(5ms);

    loader.chooseFirmwareFile(source);
    const auto started = Clock::now();
    if (!loader.startFlashing()) {
        result.error = "the upload did not start";
        return result;
    }
    while (loader.flashing() && Clock::now() < deadline) {
        if (pending.empty()) {
            feed(peer.read(100ms));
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
