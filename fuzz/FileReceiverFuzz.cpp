// The receiving side of a file transfer, driven by what the far end sends: an offer of a
// name and size that is accepted, then deliveries of raw bytes, of data packets of every
// number and length (whole or split), duplicate offers, time-outs and a refusal. Checked:
// the received file is never longer than announced and holds exactly the packets
// acknowledged so far; each acknowledgement carries the number of the packet just taken or
// of the one taken before (a repeat); the packet count never passes the expected count;
// nothing is written outside the receive directory; only protocol frames are written.
#include "fuzz/FuzzSupport.h"
#include "transfer/Cp1251Text.h"
#include "transfer/FileTransfer.h"
#include "transfer/ReceiveName.h"
#include "transfer/WholeNumber.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace transfer;
namespace fs = std::filesystem;

std::string field(std::string_view text, std::size_t width) {
    std::string f(text.substr(0, width));
    f.resize(width, '\0');
    return f;
}

std::string announcement(std::string_view name, std::string_view size) {
    return "FNFN0" + field(name, frame::NameWidth) + field(size, frame::SizeWidth) + "FNFN1";
}

std::string packet(std::uint32_t number, std::size_t length, char fill) {
    return "DTDT0" + field(std::to_string(number), frame::PacketNumberWidth) +
           field(std::to_string(length), frame::PacketLengthWidth) + std::string(length, fill) + "DTDT1";
}

bool isFrame(std::string_view w, std::string_view code, std::size_t size) {
    return w.size() == size && w.substr(0, 5) == std::string(code) + std::string(code) + "0" &&
           w.substr(size - 5) == std::string(code) + std::string(code) + "1";
}

struct Run {
    sim::VirtualTimers time;
    std::optional<FileTransfer> transfer;
    fs::path base;
    std::int64_t announced = -1; // the size accepted, -1 before an acceptance
    std::uint32_t lastAck = 0;

    void deliver(std::string_view bytes) {
        transfer->processInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    bool written(const std::uint8_t* data, std::size_t size) {
        const std::string_view w(reinterpret_cast<const char*>(data), size);
        if (isFrame(w, "DO", frame::AckSize)) {
            const auto number = parseDigits(frame::fieldText(std::span<const std::uint8_t>(data, size),
                                                             frame::PacketNumberOffset, frame::PacketNumberWidth));
            FUZZ_CHECK(number.has_value());
            const FileReceiver& r = transfer->receiver();
            // The packet just taken, or a repeat of the one taken last.
            FUZZ_CHECK(static_cast<std::uint32_t>(*number) == r.receivedPackets());
            FUZZ_CHECK(*number >= 1);
            FUZZ_CHECK(static_cast<std::uint32_t>(*number) == lastAck ||
                       static_cast<std::uint32_t>(*number) == lastAck + 1);
            lastAck = static_cast<std::uint32_t>(*number);
        } else {
            FUZZ_CHECK(isFrame(w, "FO", frame::AnswerSize) || isFrame(w, "ER", frame::ReportSize));
        }
        return true;
    }

    void check() {
        const FileReceiver& r = transfer->receiver();
        if (announced < 0)
            return;
        FUZZ_CHECK(r.expectedPackets() >= 0);
        FUZZ_CHECK(r.receivedPackets() <= static_cast<std::uint32_t>(r.expectedPackets()));
        // Whatever name the received bytes are kept under, they are all in the receive directory.
        std::int64_t stored = 0;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(base / "ReseiveFile", ec))
            if (entry.is_regular_file())
                stored += static_cast<std::int64_t>(entry.file_size());
        FUZZ_CHECK(stored <= announced);
        const std::int64_t acknowledged =
            std::min<std::int64_t>(std::int64_t(r.receivedPackets()) * std::int64_t(frame::PacketDataSize), announced);
        FUZZ_CHECK(stored == acknowledged);
    }
};

// Nothing but the receive directory and the log directory may appear in the start directory.
void checkNothingOutside(const fs::path& base) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(base, ec)) {
        const std::string name = entry.path().filename().string();
        FUZZ_CHECK(name == "ReseiveFile" || name == "Logs");
    }
    for (const auto& entry : fs::directory_iterator(base / "ReseiveFile", ec))
        FUZZ_CHECK(entry.is_regular_file());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearScratch();
    const fs::path base = fuzz::scratchDirectory();
    fs::create_directories(base / "ReseiveFile");
    fs::create_directories(base / "Logs");

    fuzz::Input in(data, size);
    Run run;
    run.base = base;
    sim::LinkConsole console([&run](const std::uint8_t* d, std::size_t n) { return run.written(d, n); });
    Host host{&console, {}};
    run.transfer.emplace(host, run.time, run.time, base);
    FileReceiver& receiver = run.transfer->receiver();

    // The offer: up to four packets, a name of the far end's choosing.
    const std::uint32_t size24 = std::uint32_t(in.byte()) << 16 | in.word();
    const std::uint32_t offered = size24 % (3 * frame::PacketDataSize + 2);
    const std::string_view name = in.take(in.byte() % (frame::NameWidth + 1));
    run.deliver(announcement(name, std::to_string(offered)));
    if (receiver.window().shown) {
        const ReceiveName target = receiveName(receiver.window().name);
        receiver.acceptFile();
        if (receiver.receiving()) {
            run.announced = offered;
            FUZZ_CHECK(target.refusal.empty());
        }
    }
    run.check();

    const Timer* frameTimer = run.time.timer("TimerReceiveAll");
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
        case 2:
            run.deliver(in.take(std::size_t(in.byte()) + 1));
            break;
        case 3: {
            const std::uint8_t how = in.byte();
            const std::uint32_t next = receiver.receivedPackets() + 1;
            const std::uint32_t number = (how & 3) == 0   ? next
                                         : (how & 3) == 1 ? next - 1
                                         : (how & 3) == 2 ? next + 1
                                                          : in.byte();
            const std::size_t last = offered % frame::PacketDataSize;
            std::size_t length = frame::PacketDataSize;
            switch ((how >> 2) & 3) {
            case 0: // the right length for that number
                if (std::int64_t(number) == receiver.expectedPackets() && last != 0)
                    length = last;
                break;
            case 1:
                break;
            case 2:
                length = last + 1;
                break;
            default:
                length = in.word() % frame::PacketDataSize + 1;
            }
            const std::string p = packet(number, length, static_cast<char>(in.byte()));
            const std::size_t split = in.word() % p.size();
            if (how & 0x10) {
                run.deliver(std::string_view(p).substr(0, split));
                run.deliver(std::string_view(p).substr(split));
            } else {
                run.deliver(p);
            }
            break;
        }
        case 4:
            if (frameTimer->active())
                run.time.fire(*frameTimer);
            break;
        case 5:
            run.time.advance(Millis(in.word()));
            break;
        case 6: // a duplicate offer with another size must not change the reception
            run.deliver(announcement(name, std::to_string(in.word())));
            break;
        default:
            if ((op & 0xF0) == 0xF0)
                receiver.refuseFile();
            else
                run.deliver(in.take(in.byte() % 8));
            break;
        }
        run.check();
    }
    checkNothingOutside(base);
    return 0;
}
