// The firmware upload over XMODEM, driven by what the modem sends back: any bytes, with ACK
// and NAK among them, and the user starting again or leaving the tab. Each reply is first read
// (where the ACK answerer may write the next block at once) and reaches the loader later, in
// the order read, with reads running ahead of deliveries as the input decides. Checked: every block
// written is well formed (SOH, number and its complement, checksum), is the next block of
// the file or a repeat of the last, never past the file's block count, and carries the
// file's bytes at its offset filled up with 0x1A; EOT goes out once, only after the last
// block was acknowledged; the block gauge stays within its maximum; no reply brings two blocks
// (every block is owed to a chunk read, a start or a reply time-out). The answerer writes
// outside its lock, so while its write is under way the input may let the reply time pass
// (the window's timer fires meanwhile) or make the write fail.
#include "fuzz/FuzzSupport.h"
#include "transfer/AckAnswerer.h"
#include "transfer/FirmwareLoader.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <deque>
#include <memory>
#include <numeric>
#include <string>
#include <type_traits>

namespace {

using namespace transfer;
namespace fs = std::filesystem;

std::uint8_t fileByte(std::size_t offset, std::uint8_t seed) {
    return static_cast<std::uint8_t>((offset * 7 + seed) ^ (offset >> 7));
}

struct Run {
    std::size_t fileSize = 0;
    std::uint8_t seed = 0;
    std::size_t lastIndex = 0; // 1-based index of the block sent last, 0 before the first
    std::uint8_t lastNumber = 0;
    bool started = false; // "Прошить" was pressed since the last block
    bool eotSent = false;
    std::size_t totalBlocks() const { return (fileSize + xmodem::DataSize - 1) / xmodem::DataSize; }

    bool written(const std::uint8_t* data, std::size_t size) {
        if (size == 1) {
            FUZZ_CHECK(data[0] == xmodem::EotByte);
            FUZZ_CHECK(lastIndex == totalBlocks());
            FUZZ_CHECK(!eotSent);
            eotSent = true;
            return true;
        }
        FUZZ_CHECK(size == xmodem::BlockSize);
        FUZZ_CHECK(data[0] == xmodem::SohByte);
        FUZZ_CHECK(std::uint8_t(data[1] + data[2]) == 0xFF);
        const std::uint8_t sum = std::accumulate(data + 3, data + 3 + xmodem::DataSize, std::uint8_t{0},
                                                 [](std::uint8_t a, std::uint8_t b) { return std::uint8_t(a + b); });
        FUZZ_CHECK(data[131] == sum);
        std::size_t index = 0;
        if (started && data[1] == 1) {
            index = 1;
            eotSent = false;
        } else if (lastIndex > 0 && data[1] == lastNumber) {
            index = lastIndex;
        } else {
            FUZZ_CHECK(data[1] == std::uint8_t(lastNumber + 1));
            index = lastIndex + 1;
        }
        FUZZ_CHECK(index >= 1 && index <= totalBlocks());
        const std::size_t offset = (index - 1) * xmodem::DataSize;
        for (std::size_t i = 0; i < xmodem::DataSize; ++i) {
            const std::uint8_t expected = offset + i < fileSize ? fileByte(offset + i, seed) : xmodem::FillByte;
            FUZZ_CHECK(data[3 + i] == expected);
        }
        lastIndex = index;
        lastNumber = data[1];
        started = false;
        return true;
    }
};

// A loader that waits for the modem with a reply timer takes it from the timer factory.
template <class Loader = FirmwareLoader>
std::unique_ptr<Loader> makeLoader(const Host& host, sim::VirtualTimers& timers, const fs::path& base) {
    if constexpr (std::is_constructible_v<Loader, Host, TimerFactory&, fs::path>)
        return std::make_unique<Loader>(host, timers, base);
    else
        return std::make_unique<Loader>(host, base);
}

void check(const FirmwareLoader& loader) {
    const FirmwareTab& tab = loader.tab();
    FUZZ_CHECK(tab.blockGaugePosition >= 0 && tab.blockGaugePosition <= tab.blockGaugeMax);
    FUZZ_CHECK(tab.numberGaugePosition >= 0 && tab.numberGaugePosition <= 255);
    if (!tab.sentText.empty() && !tab.totalText.empty())
        FUZZ_CHECK(std::stol(tab.sentText) <= std::stol(tab.totalText));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearScratch();
    const fs::path base = fuzz::scratchDirectory();
    fuzz::Input in(data, size);
    Run run;
    // Up to 300 blocks, so block numbers wrap past 255.
    run.fileSize = in.word() % (300 * xmodem::DataSize + 1);
    run.seed = in.byte();
    std::string content(run.fileSize, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(fileByte(i, run.seed));
    fuzz::writeFile(base / "firmware.bin", content);

    sim::VirtualTimers time;
    bool answering = false;   // inside the answerer's write, on the "reading thread"
    std::uint64_t owed = 0;   // blocks the modem may be sent: one per chunk read, start or time-out
    std::uint64_t blocks = 0; // blocks written
    std::uint64_t firedSeen = 0;
    sim::LinkConsole console([&](const std::uint8_t* d, std::size_t n) {
        if (answering && !in.empty()) {
            const std::uint8_t choice = in.byte();
            answering = false; // what the window does meanwhile writes as the window
            if (choice & 1)
                time.advance(Millis(in.word())); // the reply timer may fire while the block is on its way
            answering = true;
            if (choice & 2)
                return false; // the line failed under the answer
        }
        if (n == xmodem::BlockSize) {
            ++blocks;
            const std::uint64_t fired = time.firings("TimerXmodemReply");
            owed += fired - firedSeen;
            firedSeen = fired;
            FUZZ_CHECK(blocks <= owed);
        }
        return run.written(d, n);
    });
    Host host{&console, {}};
    const std::unique_ptr<FirmwareLoader> made = makeLoader(host, time, base);
    FirmwareLoader& loader = *made;
    loader.chooseFirmwareFile(base / "firmware.bin");
    const auto start = [&] {
        run.started = true;
        ++owed;
        loader.startFlashing();
    };
    start();
    check(loader);
    AckAnswerer& answerer = *loader.answerer();
    std::deque<std::string> pending; // read, not yet delivered
    std::uint64_t readCount = 0;
    std::uint64_t deliveredCount = 0;
    const auto read = [&](std::string chunk) {
        ++owed;
        answering = true;
        answerer.read(++readCount, reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
        answering = false;
        pending.push_back(std::move(chunk));
    };
    const auto deliver = [&](std::size_t count) {
        for (; count > 0 && !pending.empty(); --count) {
            const std::string chunk = std::move(pending.front());
            pending.pop_front();
            answerer.delivering(++deliveredCount);
            loader.processInput(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
            check(loader);
        }
    };
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op % 4) {
        case 0:
            read(std::string(1, char(xmodem::AckByte)));
            break;
        case 1:
            read(std::string(1, char(xmodem::NakByte)));
            break;
        case 2:
            read(std::string(in.take(op / 4 % 16 + 1)));
            break;
        default:
            if (op & 0x80) {
                loader.enterTab();
                loader.chooseFirmwareFile(base / "firmware.bin");
            } else if (op & 0x40) {
                time.advance(Millis(in.word())); // a modem that keeps silent
            } else if (op & 0x20) {
                start();
            } else {
                deliver(op / 4 % 8 + 1);
            }
        }
        // Most replies reach the loader before the next one is read.
        if (op % 4 != 3 && (op & 0x80) == 0)
            deliver(pending.size());
        check(loader);
    }
    deliver(pending.size());
    return 0;
}
