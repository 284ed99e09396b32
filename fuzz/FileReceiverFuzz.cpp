// The receiving side of a file transfer, driven by what the far end sends: an offer of a
// name and size that is accepted, then deliveries of raw bytes, of data packets of every
// number and length (whole or split), duplicate offers, time-outs, a refusal and "Принять"
// pressed again. Checked: the file being received is never longer than announced and holds
// exactly the packets acknowledged so far; each acknowledgement carries the number of the
// packet just taken or of the one taken before (a repeat); the packet count never passes the
// expected count; a reception's ending message names the file it left, which holds what was
// acknowledged; a file an earlier reception left (a kept part, a finished file) keeps its
// bytes, except that a finished reception replaces a file of its own name; nothing is written
// outside the receive directory; only protocol frames are written.
#include "fuzz/FuzzSupport.h"
#include "transfer/Cp1251Text.h"
#include "transfer/FileTransfer.h"
#include "transfer/ReceiveName.h"
#include "transfer/Texts.h"
#include "transfer/WholeNumber.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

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

using Files = std::map<std::string, std::string>;

// The regular files of the receive directory, by name.
Files listing(const fs::path& directory) {
    Files files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(directory, ec))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = fuzz::readFile(entry.path());
    return files;
}

bool startsWith(std::string_view text, std::string_view head) {
    return text.substr(0, head.size()) == head;
}

struct Run {
    sim::VirtualTimers time;
    std::optional<FileTransfer> transfer;
    fs::path base;
    std::string target;          // the name of the reception accepted last
    std::int64_t announced = -1; // its size, -1 before an acceptance
    std::int64_t pending = 0;    // bytes the reception under way had acknowledged before this step
    std::int64_t pendingOf = 0;  // and the size it was accepted with
    std::uint32_t lastAck = 0;
    Files kept; // what ended receptions left: the user's files
    std::size_t messagesSeen = 0;

    void deliver(std::string_view bytes) {
        transfer->processInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    // "Принять" on the window as it shows the offer.
    void accept() {
        FileReceiver& r = transfer->receiver();
        const ReceiveName checked = receiveName(r.window().name);
        const auto size = parseCount(r.window().size);
        r.acceptFile();
        if (r.receiving()) {
            FUZZ_CHECK(checked.refusal.empty() && size.has_value());
            target = checked.name;
            announced = *size;
            lastAck = 0;
        }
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

    std::int64_t acknowledged() {
        const FileReceiver& r = transfer->receiver();
        return std::min<std::int64_t>(std::int64_t(r.receivedPackets()) * std::int64_t(frame::PacketDataSize),
                                      announced);
    }

    // After each step: what the step's messages say was left where they say, and nothing else
    // of the user's changed.
    void check(const sim::LinkConsole& console) {
        const FileReceiver& r = transfer->receiver();
        if (announced < 0)
            return;
        FUZZ_CHECK(r.expectedPackets() >= 0);
        FUZZ_CHECK(r.receivedPackets() <= static_cast<std::uint32_t>(r.expectedPackets()));
        const std::string folder = "ReseiveFile/";
        const Files now = listing(base / "ReseiveFile");
        std::vector<std::string> left;
        bool finished = false;
        const std::vector<std::string> messages = console.messages();
        for (; messagesSeen < messages.size(); ++messagesSeen) {
            const std::string& m = messages[messagesSeen];
            if (startsWith(m, text::ReceptionIncomplete)) {
                const std::string counts = std::string(text::ReceptionIncomplete) + std::to_string(pending) +
                                           std::string(text::ReceptionOf) + std::to_string(pendingOf) + " ";
                FUZZ_CHECK(startsWith(m, counts));
                const std::string where = "в файле " + folder;
                const std::size_t at = m.find(where, m.find('\n'));
                FUZZ_CHECK(at != std::string::npos);
                left.push_back(m.substr(at + where.size()));
            } else if (startsWith(m, text::ReceptionDone) || m == text::EmptyFile) {
                if (startsWith(m, text::ReceptionDone))
                    FUZZ_CHECK(startsWith(m, std::string(text::ReceptionDone) + folder + target + ", " +
                                                 std::to_string(announced) + std::string(text::ReceptionBytes)));
                finished = true;
            }
        }
        for (const auto& [name, bytes] : kept) {
            if (finished && name == target)
                continue;
            const auto file = now.find(name);
            FUZZ_CHECK(file != now.end());
            FUZZ_CHECK(file->second == bytes);
        }
        // An unfinished reception's part is under a name nothing of the user's had.
        for (const std::string& name : left) {
            FUZZ_CHECK(!kept.contains(name));
            const auto file = now.find(name);
            FUZZ_CHECK(file != now.end());
            FUZZ_CHECK(std::int64_t(file->second.size()) == pending);
            kept[name] = file->second;
        }
        if (finished) {
            const auto file = now.find(target);
            FUZZ_CHECK(file != now.end());
            FUZZ_CHECK(std::int64_t(file->second.size()) == announced);
            kept[target] = file->second;
        }
        // Anything else is the file being received.
        std::int64_t stored = 0;
        int others = 0;
        for (const auto& [name, bytes] : now)
            if (!kept.contains(name)) {
                stored += std::int64_t(bytes.size());
                ++others;
            }
        FUZZ_CHECK(others <= (r.receiving() ? 1 : 0));
        FUZZ_CHECK(stored <= announced);
        FUZZ_CHECK(stored == (r.receiving() ? acknowledged() : 0));
        pending = r.receiving() ? acknowledged() : 0;
        pendingOf = announced;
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
    std::uint32_t offered = size24 % (3 * frame::PacketDataSize + 2);
    const std::string_view name = in.take(in.byte() % (frame::NameWidth + 1));
    run.deliver(announcement(name, std::to_string(offered)));
    if (receiver.window().shown)
        run.accept();
    run.check(console);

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
            if ((op & 0xF0) == 0xF0) {
                receiver.refuseFile();
            } else if ((op & 0xF0) == 0xE0) {
                // "Принять" again: during a reception it ends it, as a new offer would.
                if (receiver.window().shown) {
                    run.accept();
                    if (receiver.receiving())
                        offered = static_cast<std::uint32_t>(run.announced);
                }
            } else {
                run.deliver(in.take(in.byte() % 8));
            }
            break;
        }
        run.check(console);
    }
    checkNothingOutside(base);
    return 0;
}
