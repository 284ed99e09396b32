// The sending side of a file transfer, driven by what the far end answers: acceptances,
// refusals, acknowledgements of every number, error reports and raw bytes, mixed with the
// pump's ticks, the time-outs, a cancel and a new offer. Checked: each data packet written
// is the next one or a repeat of the last (or packet 1 of a transfer just accepted), never
// past the packet count, with the length its number must have and the file's bytes at its
// offset; the window's gauge stays within its maximum; the retry budget stays within three;
// besides announcements and data packets only the receiving side's error reports are
// written (raw bytes can open a frame whose time-out the receiver reports).
#include "fuzz/FuzzSupport.h"
#include "transfer/FileTransfer.h"
#include "transfer/WholeNumber.h"
#include "transfer/sim/LinkConsole.h"
#include "transfer/sim/VirtualTimers.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace transfer;
namespace fs = std::filesystem;

std::uint8_t fileByte(std::size_t offset, std::uint8_t seed) {
    return static_cast<std::uint8_t>(offset * 31 + seed + (offset >> 8));
}

struct Run {
    sim::VirtualTimers time;
    std::optional<FileTransfer> transfer;
    std::uint32_t fileSize = 0;
    std::uint8_t seed = 0;
    std::uint32_t lastPacket = 0;
    bool acceptedSince = false; // an acceptance arrived since the last data packet

    std::uint32_t totalPackets() const {
        return fileSize / frame::PacketDataSize + (fileSize % frame::PacketDataSize ? 1 : 0);
    }

    void deliver(std::string_view bytes) {
        transfer->processInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }

    bool written(const std::uint8_t* data, std::size_t size) {
        const std::span<const std::uint8_t> w(data, size);
        if (frame::tagAt(w, 0, frame::openingTag(frame::Type::Announcement))) {
            FUZZ_CHECK(size == frame::AnnouncementSize);
            return true;
        }
        if (frame::tagAt(w, 0, frame::openingTag(frame::Type::ErrorReport))) {
            const frame::Bytes nameReport = frame::errorReport(frame::SubjectName);
            const frame::Bytes dataReport = frame::errorReport(frame::SubjectData);
            FUZZ_CHECK(std::equal(w.begin(), w.end(), nameReport.begin(), nameReport.end()) ||
                       std::equal(w.begin(), w.end(), dataReport.begin(), dataReport.end()));
            return true;
        }
        FUZZ_CHECK(frame::tagAt(w, 0, frame::openingTag(frame::Type::DataPacket)));
        FUZZ_CHECK(size > frame::PacketOverhead && size <= frame::MaxFrameSize);
        FUZZ_CHECK(frame::tagAt(w, size - frame::TagSize, frame::closingTag(frame::Type::DataPacket)));
        const auto number = parseDigits(frame::fieldText(w, frame::PacketNumberOffset, frame::PacketNumberWidth));
        const auto length = parseDigits(frame::fieldText(w, frame::PacketLengthOffset, frame::PacketLengthWidth));
        FUZZ_CHECK(number && length);
        const auto k = static_cast<std::uint32_t>(*number);
        FUZZ_CHECK(k == lastPacket || k == lastPacket + 1 || (k == 1 && acceptedSince));
        FUZZ_CHECK(k >= 1 && k <= totalPackets());
        const std::size_t offset = std::size_t(k - 1) * frame::PacketDataSize;
        const std::size_t expected = std::min<std::size_t>(frame::PacketDataSize, fileSize - offset);
        FUZZ_CHECK(std::size_t(*length) == expected);
        FUZZ_CHECK(size == expected + frame::PacketOverhead);
        for (std::size_t i = 0; i < expected; ++i)
            FUZZ_CHECK(data[frame::PacketDataOffset + i] == fileByte(offset + i, seed));
        lastPacket = k;
        acceptedSince = false;
        return true;
    }

    void check() {
        const FileSender& s = transfer->sender();
        FUZZ_CHECK(s.retryCount() <= 3);
        FUZZ_CHECK(s.window().gaugePosition >= 0);
        FUZZ_CHECK(s.window().gaugePosition <= s.window().gaugeMax);
        FUZZ_CHECK(std::uint32_t(s.window().gaugeMax) <= totalPackets());
    }
};

std::string ack(std::uint32_t number) {
    std::string digits = std::to_string(number);
    digits.resize(frame::PacketNumberWidth, '\0');
    return "DODO0" + digits + "DODO1";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::clearScratch();
    const fs::path base = fuzz::scratchDirectory();
    fs::create_directories(base / "Logs");

    fuzz::Input in(data, size);
    Run run;
    const std::uint32_t size24 = std::uint32_t(in.byte()) << 16 | in.word();
    run.fileSize = size24 % (3 * frame::PacketDataSize + 2);
    run.seed = in.byte();
    std::string content(run.fileSize, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(fileByte(i, run.seed));
    fuzz::writeFile(base / "send.bin", content);

    sim::LinkConsole console([&run](const std::uint8_t* d, std::size_t n) { return run.written(d, n); });
    Host host{&console, {}};
    run.transfer.emplace(host, run.time, run.time, base);
    FileSender& sender = run.transfer->sender();
    sender.chooseSendFile(base / "send.bin");
    sender.offer();

    const Timer* pump = run.time.timer("FileDataSend");
    const Timer* answerTimer = run.time.timer("FileNameSend");
    const Timer* packetTimer = run.time.timer("TimerSendSession");
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        switch (op % 8) {
        case 0:
        case 1:
            run.deliver(in.take(std::size_t(in.byte() % 64) + 1));
            break;
        case 2:
            run.acceptedSince = true;
            run.deliver("FOFO0RECEIVEOKFOFO1");
            break;
        case 3: {
            const std::uint8_t how = in.byte();
            const std::uint32_t number = (how & 3) == 0   ? run.lastPacket
                                         : (how & 3) == 1 ? run.lastPacket + 1
                                         : (how & 3) == 2 ? run.lastPacket - 1
                                                          : in.byte();
            run.deliver(ack(number));
            break;
        }
        case 4:
            run.deliver(op & 0x80 ? "ERER0FILENAMEERER1" : "ERER0DATASENDERER1");
            break;
        case 5:
            if (pump->active())
                run.time.fire(*pump);
            break;
        case 6:
            if (op & 0x80) {
                if (answerTimer->active())
                    run.time.fire(*answerTimer);
            } else if (packetTimer->active()) {
                run.time.fire(*packetTimer);
            }
            break;
        default:
            if ((op & 0xC0) == 0xC0)
                sender.cancelSending();
            else if ((op & 0xC0) == 0x80)
                sender.offer();
            else if ((op & 0xC0) == 0x40)
                run.deliver("FOFO0RECEIVENOFOFO1");
            else
                run.time.advance(Millis(in.word()));
            break;
        }
        run.check();
    }
    return 0;
}
