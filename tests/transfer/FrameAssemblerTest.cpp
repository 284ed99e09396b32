/*
 * Drives a FrameAssembler with byte strings cut at chosen points and checks what it reports to a
 * recording sink: the opening tags it saw, the frames it completed and how many it dropped, along
 * with its buffer length and open flags. Every byte reaches the assembler through the fixture's
 * deliver, so tests reason in deliveries. The parameterised split cases show that where a frame is
 * cut changes nothing. The other tests pin down tag detection, discarding, clear versus reset, and
 * frames that would outgrow the largest packet.
 */
#include "transfer/FrameAssembler.h"
#include "TransferTestSupport.h"

#include <gtest/gtest.h>

namespace transfer::test {
namespace {

using frame::Type;

struct Seen {
    Type type;
    std::string bytes;
};

class RecordingSink final : public FrameSink {
  public:
    void frameOpened(Type type) override { opened.push_back(type); }
    void frameComplete(Type type, std::span<const std::uint8_t> data) override {
        // Copies the span into a string, so assertions compare text after the callback has
        // returned.
        complete.push_back({type, std::string(data.begin(), data.end())});
    }
    void frameDropped() override { ++dropped; }

    std::vector<Type> opened;
    std::vector<Seen> complete;
    int dropped = 0;
};

class Assembler : public ::testing::Test {
  protected:
    void deliver(const std::string& data) {
        assembler.feed(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    RecordingSink sink;
    // Declared after sink, so sink is already constructed when the assembler takes it; swapping
    // the two members would hand it an unconstructed sink.
    FrameAssembler assembler{sink};
};

// Frame lengths the cut lists rely on: Announcement 5+50+20+5 = 80 bytes, Answer 19, Ack 20,
// Report 18, SmallPacket 29 (5 tag, 10 number, 8 length, 1 data byte, 5 tag).
const std::string Announcement = "FNFN0" + std::string("a.txt") + zeros(45) + "12" + zeros(18) + "FNFN1";
const std::string Answer = "FOFO0RECEIVEOKFOFO1";
const std::string Ack = "DODO0" + std::string("3") + zeros(9) + "DODO1";
const std::string Report = "ERER0DATASENDERER1";
const std::string SmallPacket = "DTDT0" + std::string("1") + zeros(9) + "1" + zeros(7) + "z" + "DTDT1";

struct SplitCase {
    std::string name;
    std::string frame;
    Type type;
    std::vector<std::size_t> cuts; // delivery sizes; the rest goes in a last delivery
};

class FrameSplit : public Assembler, public ::testing::WithParamInterface<SplitCase> {};

// The cuts plus the remainder always sum to the frame: for example {2, 2, 1} feeds the opening tag
// in three pieces and then the other 75 bytes. Only the last delivery may complete the frame, and
// it must leave the buffer empty and no flag set.
TEST_P(FrameSplit, IsRecognisedOnceWhenItsLastByteArrives) {
    const SplitCase& c = GetParam();
    std::size_t at = 0;
    for (std::size_t cut : c.cuts) {
        deliver(c.frame.substr(at, cut));
        at += cut;
        EXPECT_TRUE(sink.complete.empty()) << "after " << at << " bytes";
    }
    deliver(c.frame.substr(at));
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].type, c.type);
    EXPECT_EQ(sink.complete[0].bytes, c.frame);
    EXPECT_EQ(assembler.length(), 0u);
    EXPECT_FALSE(assembler.anyOpen());
}

std::vector<std::size_t> ones(std::size_t n) {
    return std::vector<std::size_t>(n, 1);
}

// ones(n), with n one less than the frame length, leaves only the closing tag's last byte for the
// final delivery. {77} cuts Announcement two bytes into its closing tag, which starts at 75, and
// {16, 2} cuts Ack inside its closing tag.
INSTANTIATE_TEST_SUITE_P(
    Deliveries, FrameSplit,
    ::testing::Values(SplitCase{"AnnouncementWhole", Announcement, Type::Announcement, {}},
                      SplitCase{"AnnouncementByteByByte", Announcement, Type::Announcement, ones(79)},
                      SplitCase{"AnnouncementOpeningTagSplit", Announcement, Type::Announcement, {4}},
                      SplitCase{"AnnouncementTagSplitThrice", Announcement, Type::Announcement, {2, 2, 1}},
                      SplitCase{"AnnouncementClosingTagSplit", Announcement, Type::Announcement, {77}},
                      SplitCase{"AnswerByteByByte", Answer, Type::Answer, ones(18)},
                      SplitCase{"AckClosingSplit", Ack, Type::PacketAck, {16, 2}},
                      SplitCase{"ReportWhole", Report, Type::ErrorReport, {}},
                      SplitCase{"PacketByteByByte", SmallPacket, Type::DataPacket, ones(28)}),
    [](const ::testing::TestParamInfo<SplitCase>& split) { return split.param.name; });

// Four held bytes are kept but not tested, and the fifth byte completes an opening tag.
TEST_F(Assembler, TestsNothingWhileFewerThanFiveBytesAreHeld) {
    deliver("FNFN");
    EXPECT_TRUE(sink.opened.empty());
    EXPECT_EQ(assembler.length(), 4u);
    deliver("0");
    EXPECT_EQ(sink.opened, std::vector<Type>{Type::Announcement});
    EXPECT_TRUE(assembler.isOpen(Type::Announcement));
}

// Bytes that cannot start an opening tag are not kept, so the next frame starts in an empty
// buffer.
TEST_F(Assembler, DiscardsBytesThatDoNotStartWithAnOpeningTagThenRecognisesTheNextFrame) {
    deliver("hello world");
    EXPECT_EQ(assembler.length(), 0u);
    EXPECT_TRUE(sink.opened.empty());
    deliver(Answer);
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].type, Type::Answer);
}

TEST_F(Assembler, ReportsOpeningOfEveryTypeInOrderOfArrival) {
    deliver(Announcement.substr(0, 10));
    deliver(Announcement.substr(10));
    deliver(SmallPacket);
    deliver(Answer);
    EXPECT_EQ(sink.opened, (std::vector<Type>{Type::Announcement, Type::DataPacket, Type::Answer}));
}

// The first delivery ends in an opening tag, not a closing one, so nothing completes. Both acks
// then come back as a single 40-byte frame (20 + 5 + 10 + 5).
TEST_F(Assembler, BytesAfterAClosingTagKeepTheFrameOpenUntilALaterDeliveryEndsWithATag) {
    deliver(Ack + "DODO0");
    EXPECT_TRUE(sink.complete.empty());
    EXPECT_TRUE(assembler.isOpen(Type::PacketAck));
    deliver(std::string("4") + zeros(9) + "DODO1");
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].type, Type::PacketAck);
    EXPECT_EQ(sink.complete[0].bytes, Ack + "DODO0" + "4" + zeros(9) + "DODO1");
}

// FNFN0 opens the frame and DODO1 closes it, so the frame is reported as a PacketAck.
TEST_F(Assembler, AnOpenFrameIsHandledAsTheTypeOfTheClosingTagThatEndsIt) {
    deliver("FNFN0abc");
    deliver("DODO1");
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].type, Type::PacketAck);
    EXPECT_EQ(sink.complete[0].bytes, "FNFN0abcDODO1");
    // Only the closing type's flag is cleared.
    EXPECT_TRUE(assembler.isOpen(Type::Announcement));
}

TEST_F(Assembler, ResetClearsBufferAndEveryFlagWhileClearKeepsTheFlags) {
    deliver("DTDT0partial");
    assembler.clear();
    EXPECT_EQ(assembler.length(), 0u);
    EXPECT_TRUE(assembler.isOpen(Type::DataPacket));
    deliver("DTDT0partial");
    assembler.reset();
    EXPECT_EQ(assembler.length(), 0u);
    EXPECT_FALSE(assembler.anyOpen());
}

// Carries 32768 data bytes, so the frame is 5 + 10 + 8 + 32768 + 5 = 32796 bytes.
std::string maxPacket(char fill) {
    return "DTDT0" + std::string("1") + zeros(9) + "32768" + zeros(3) + std::string(32768, fill) + "DTDT1";
}

// Cuts at 1, at the middle and one byte before the end each give one 32796-byte frame, with no
// drop.
TEST_F(Assembler, AssemblesAFrameOfTheFullBufferSizeSplitAnywhere) {
    const std::string packet = maxPacket('q');
    ASSERT_EQ(packet.size(), 32796u);
    for (std::size_t cut : {std::size_t{1}, std::size_t{16384}, std::size_t{32795}}) {
        sink.complete.clear();
        deliver(packet.substr(0, cut));
        deliver(packet.substr(cut));
        ASSERT_EQ(sink.complete.size(), 1u) << cut;
        EXPECT_EQ(sink.complete[0].bytes.size(), 32796u);
    }
    EXPECT_EQ(sink.dropped, 0);
}

// The held 32790 bytes plus the 20-byte ack would make 32810, more than a 32796-byte maximal
// packet. So the open packet is dropped once and the ack is assembled on its own.
TEST_F(Assembler, DropsAnOpenFrameThatWouldOverflowAndAssemblesWhatFollows) {
    deliver("DTDT0" + std::string(32785, 'x')); // 32790 bytes of a packet whose end was lost
    deliver(Ack);
    EXPECT_EQ(sink.dropped, 1);
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].type, Type::PacketAck);
    EXPECT_EQ(sink.complete[0].bytes, Ack);
    EXPECT_FALSE(assembler.isOpen(Type::DataPacket));
}

// 20000 held bytes plus a 32796-byte packet cannot fit. The stale bytes are dropped, and the new
// packet, which brings its own opening tag, still arrives intact.
TEST_F(Assembler, ARepeatedFullPacketAfterALostClosingTagArrivesWhole) {
    deliver(maxPacket('a').substr(0, 20000));
    deliver(maxPacket('b'));
    EXPECT_EQ(sink.dropped, 1);
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].bytes, maxPacket('b'));
}

// One 72796-byte delivery: the 40000 leading bytes are lost, the packet at its end is assembled,
// and the held length stays within frame::MaxFrameSize.
TEST_F(Assembler, KeepsOnlyTheTailOfADeliveryLargerThanTheBuffer) {
    deliver(std::string(40000, 'g') + maxPacket('t'));
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].bytes, maxPacket('t'));
    EXPECT_LE(assembler.length(), frame::MaxFrameSize);
}

} // namespace
} // namespace transfer::test
