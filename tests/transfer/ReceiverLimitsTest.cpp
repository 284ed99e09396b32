// What the receiver stores when the far end or the disk misbehaves: never more than the
// announced size, and a packet whole or not at all.
#include "TransferTestSupport.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <random>
#include <sys/resource.h>

namespace transfer::test {
namespace {

// Pads the name to 50 bytes and the size to 20, matching the announcement layout.
std::string announcement(const std::string& name, const std::string& size) {
    return "FNFN0" + name + zeros(50 - name.size()) + size + zeros(20 - size.size()) + "FNFN1";
}

// The digits fill the start of a 10-byte field.
std::string ack(int number) {
    const std::string digits = std::to_string(number);
    return "DODO0" + digits + zeros(10 - digits.size()) + "DODO1";
}

// A packet frame with its own length field; `length` overrides the field's text.
std::string packet(const std::string& number, const std::string& data, std::string length = {}) {
    // Without an override, the length field holds the true data size. The number field takes 10
    // bytes and the length field 8.
    if (length.empty())
        length = std::to_string(data.size());
    return "DTDT0" + number + zeros(10 - number.size()) + length + zeros(8 - length.size()) + data + "DTDT1";
}

class Limits : public ::testing::Test {
  protected:
    // Goes through processInput, so bytes are assembled into frames before the receiver sees them.
    void deliver(const std::string& data) {
        transfer.processInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    // A complete frame handed to the receiver as it is, as a far end's fuzzer would.
    void hand(const std::string& frame) {
        transfer.receiver().packetReceived({reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()});
    }
    // Clears the recorder after accepting, so later checks see only what the packets cause.
    void offerAndAccept(std::size_t size) {
        deliver(announcement("report.bin", std::to_string(size)));
        transfer.receiver().acceptFile();
        rec.clear();
    }
    // What the reception has written: beside the file's name until it is whole, then under it.
    std::string stored() {
        // While the in-progress file exists it is read; otherwise the file is read under its final
        // name.
        const std::filesystem::path receiving = ScratchDir::receiving("report.bin");
        return text(dir.read(dir.exists(receiving) ? receiving : "ReseiveFile/report.bin"));
    }

    ScratchDir dir;
    Recorder rec;
    sim::VirtualTimers time;
    // Declared after dir, rec and time, which it uses, so those are constructed first.
    FileTransfer transfer{rec.host(), time, time, dir.path()};
    // 32768 + 7232 = 40000: one full packet and the last packet, each from a fixed seed so runs
    // repeat.
    const std::string full1 = text(randomBytes(32768, 1));
    const std::string tail = text(randomBytes(7232, 2));
};

struct LastPacketCase {
    std::string name;
    std::string frame; // what arrives as packet 2 of a 40000-byte file
};

class HostileLastPacket : public Limits, public ::testing::WithParamInterface<LastPacketCase> {};

TEST_P(HostileLastPacket, IsNotStoredAndTheRightOneStillIs) {
    // Packet 1 is stored first, so each case targets the last packet. The hostile frame must
    // change neither the stored bytes nor the wire, and the real packet 2 must still be stored and
    // acknowledged.
    offerAndAccept(40000);
    deliver(packet("1", full1));
    rec.clear();
    hand(GetParam().frame);
    EXPECT_EQ(stored(), full1);
    EXPECT_EQ(rec.wire(), "");
    deliver(packet("2", tail));
    EXPECT_EQ(stored(), full1 + tail);
    EXPECT_EQ(rec.wire(), ack(2));
}

std::string withTags(std::string frame, const std::string& opening, const std::string& closing) {
    frame.replace(0, 5, opening);
    frame.replace(frame.size() - 5, 5, closing);
    return frame;
}

// Each case differs from the expected 7232-byte packet 2 in one way: its data length, its length
// field, a tag or its number.
INSTANTIATE_TEST_SUITE_P(
    Frames, HostileLastPacket,
    ::testing::Values(
        LastPacketCase{"AFullPacket", packet("2", std::string(32768, 'f'))},
        LastPacketCase{"OneByteLonger", packet("2", std::string(7233, 'l'))},
        LastPacketCase{"OneByteShorter", packet("2", std::string(7231, 's'))},
        LastPacketCase{"ItsLengthFieldSaysMore", packet("2", std::string(7232, 'm'), "32768")},
        LastPacketCase{"ItsLengthFieldSaysLess", packet("2", std::string(7232, 'm'), "7231")},
        LastPacketCase{"ItsLengthFieldIsNoNumber", packet("2", std::string(7232, 'm'), "72x2")},
        LastPacketCase{"AnotherClosingTag", withTags(packet("2", std::string(7232, 'c')), "DTDT0", "DODO1")},
        LastPacketCase{"AnotherOpeningTag", withTags(packet("2", std::string(7232, 'o')), "FNFN0", "DTDT1")},
        LastPacketCase{"NumberedThree", packet("3", std::string(7232, 'n'))}),
    [](const ::testing::TestParamInfo<LastPacketCase>& c) { return c.param.name; });

TEST_F(Limits, RandomFramesFromTheFarEndNeverStoreMoreThanTheAnnouncedSize) {
    // Seed 5 keeps the sequence repeatable. About a third of the frames get a length field drawn
    // separately from the data size, and the numbers include 0 and a non-number.
    std::mt19937 random(5);
    const std::vector<std::size_t> lengths = {0, 1, 100, 7231, 7232, 7233, 32767, 32768};
    const std::vector<std::string> numbers = {"1", "2", "3", "0", "x"};
    for (int run = 0; run < 20; ++run) {
        offerAndAccept(40000);
        for (int i = 0; i < 40; ++i) {
            const std::size_t n = lengths[random() % lengths.size()];
            const std::string field =
                random() % 3 == 0 ? std::to_string(lengths[random() % lengths.size()]) : std::to_string(n);
            hand(packet(numbers[random() % numbers.size()], std::string(n, 'r'), field));
            ASSERT_LE(stored().size(), 40000u) << "run " << run;
        }
    }
}

// Writes beyond `limit` bytes fail as on a full disk (EFBIG instead of ENOSPC).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t limit) {
        // SIGXFSZ is ignored, so going past RLIMIT_FSIZE makes the write fail with EFBIG instead
        // of ending the process. The previous handler and limit are saved for lift.
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit lowered = previous_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { lift(); }
    // Restores both saved values. The destructor calls it again, which reapplies the same values.
    void lift() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousSignal_)(int) = SIG_DFL;
};

struct DiskFullCase {
    std::string name;
    rlim_t limit;      // bytes the file may hold while the disk is "full"
    int failingPacket; // the packet whose write fails
};

class DiskFull : public Limits, public ::testing::WithParamInterface<DiskFullCase> {};

TEST_P(DiskFull, APacketIsStoredWholeOrNotAtAllAndItsRepeatLandsInPlace) {
    const std::string file = full1 + tail;
    const std::vector<std::string> packets = {packet("1", full1), packet("2", tail)};
    const int failing = GetParam().failingPacket;
    offerAndAccept(40000);
    // Set after the file is accepted, so only packet writes meet the limit.
    FileSizeLimit limit(GetParam().limit);
    for (int k = 1; k <= failing; ++k)
        deliver(packets[static_cast<std::size_t>(k - 1)]);
    limit.lift();

    const std::string path = (dir.path() / "ReseiveFile/report.bin").string();
    // Exactly one message is expected: the write error for the file's final path, with EFBIG's
    // text.
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_EQ(rec.messageTexts()[0], "Ошибка записи в файл \"" + path + "\": " + std::strerror(EFBIG));
    // For example, with limit 32769 and failing packet 2, one byte of packet 2 lands and the file
    // must be cut back to 32768.
    EXPECT_EQ(stored(), file.substr(0, static_cast<std::size_t>(failing - 1) * 32768))
        << "cut back to the last whole packet";
    EXPECT_EQ(rec.wire().find(ack(failing)), std::string::npos) << "a packet not stored is not acknowledged";

    // Space freed; the sender repeats the packet, then sends the rest.
    for (int k = failing; k <= 2; ++k)
        deliver(packets[static_cast<std::size_t>(k - 1)]);
    // Repeating from the failed packet must place it at its offset, giving exactly the 40000
    // bytes, an ack for packet 2 and an ended reception.
    EXPECT_EQ(stored(), file);
    EXPECT_NE(rec.wire().find(ack(2)), std::string::npos);
    EXPECT_FALSE(transfer.receiver().receiving());
}

// Limits 0 and 1000 make packet 1 fail with nothing or part of it written. 32769 and 39999 let one
// byte, or all but one byte, of packet 2 in.
INSTANTIATE_TEST_SUITE_P(Limits, DiskFull,
                         ::testing::Values(DiskFullCase{"NothingFits", 0, 1},
                                           DiskFullCase{"PartOfTheFirstPacketFits", 1000, 1},
                                           DiskFullCase{"OneByteOfTheLastPacketFits", 32769, 2},
                                           DiskFullCase{"AllButOneByteOfTheLastPacketFits", 32768 + 7231, 2}),
                         [](const ::testing::TestParamInfo<DiskFullCase>& c) { return c.param.name; });

} // namespace
} // namespace transfer::test
