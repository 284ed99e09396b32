/*
 * Sends a seeded random file from one FileTransfer core to another over a simulated link and
 * reports whether it arrived intact and how long it took. Both cores and the link share one set of
 * virtual timers. Each core's console writes into its own end of the link, and the link delivers
 * to the other core's processInput. Time moves only through fireNext: first until the receiver's
 * window shows, then, after acceptance, until the sender's window has shown and closed again.
 */
#include "LinkedTransfer.h"

#include "transfer/FileTransfer.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/SimulatedLink.h"
#include "transfer/sim/VirtualTimers.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>
#include <vector>

namespace transfer::bench {
namespace {

using sim::SimulatedLink;
namespace fs = std::filesystem;

struct Scratch {
    Scratch() {
        // The pid in the name keeps concurrent runs apart, and anything already under that name is
        // removed first.
        root = fs::temp_directory_path() / ("vz-transfer-bench-" + std::to_string(::getpid()));
        fs::remove_all(root);
        for (const char* sub : {"a/Logs", "b/Logs", "b/ReseiveFile"})
            fs::create_directories(root / sub);
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
};

// Seed 42 gives the same bytes on every call; each byte is the top 8 bits of a 32-bit draw.
std::vector<char> randomFile(std::size_t size) {
    std::mt19937 generator(42);
    std::vector<char> data(size);
    for (char& c : data)
        c = static_cast<char>(generator() >> 24);
    return data;
}

} // namespace

LinkedTransferResult runLinkedTransfer(std::size_t size, double bytesPerSecond, std::size_t chunk) {
    Scratch scratch;
    const std::vector<char> file = randomFile(size);
    const fs::path source = scratch.root / "a/payload.bin";
    std::ofstream(source, std::ios::binary).write(file.data(), static_cast<std::streamsize>(file.size()));

    sim::VirtualTimers time;
    SimulatedLink link(time, bytesPerSecond, chunk);
    sim::LinkConsole consoleA(
        [&](const std::uint8_t* d, std::size_t n) { return link.write(SimulatedLink::End::A, d, n); });
    sim::LinkConsole consoleB(
        [&](const std::uint8_t* d, std::size_t n) { return link.write(SimulatedLink::End::B, d, n); });
    FileTransfer sender(Host{&consoleA, {}}, time, time, scratch.root / "a");
    FileTransfer receiver(Host{&consoleB, {}}, time, time, scratch.root / "b");
    link.connect(SimulatedLink::End::A, [&](const std::uint8_t* d, std::size_t n) { sender.processInput(d, n); });
    link.connect(SimulatedLink::End::B, [&](const std::uint8_t* d, std::size_t n) { receiver.processInput(d, n); });

    const auto wallStart = std::chrono::steady_clock::now();
    const Millis start = time.now();
    sender.sender().chooseSendFile(source);
    sender.sender().offer();
    // The loop ends when the offer window shows or when fireNext returns false.
    while (!receiver.receiver().window().shown && time.fireNext()) {
    }
    receiver.receiver().acceptFile(); // the user answers at once
    bool started = false;
    while (time.fireNext()) {
        started = started || sender.sender().window().shown;
        // The sender's window closing after it has shown marks the end of the transfer.
        if (started && !sender.sender().window().shown)
            break;
    }
    LinkedTransferResult result;
    result.simulatedSeconds = std::chrono::duration<double>(time.now() - start).count();
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    std::ifstream in(scratch.root / "b/ReseiveFile/payload.bin", std::ios::binary);
    const std::vector<char> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing received file reads as empty and so differs from any non-empty source.
    result.identical = got == file;
    return result;
}

} // namespace transfer::bench
