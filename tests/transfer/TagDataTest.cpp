// Data that holds the protocol's own tags: a packet is complete only at the length its header
// announces, whatever tags its data carries and wherever the deliveries are cut.
#include "TransferTestSupport.h"
#include "transfer/FrameAssembler.h"

#include <gtest/gtest.h>

#include <random>

namespace transfer::test {
namespace {

using frame::Type;

struct Seen {
    Type type;
    std::string bytes;
};

// Keeps each completed frame and counts dropped frames; opened frames are ignored.
class RecordingSink final : public FrameSink {
  public:
    void frameOpened(Type) override {}
    void frameComplete(Type type, std::span<const std::uint8_t> data) override {
        complete.push_back({type, std::string(data.begin(), data.end())});
    }
    void frameDropped() override { ++dropped; }
    std::vector<Seen> complete;
    int dropped = 0;
};

// The frame is the data plus 28 bytes: a 5-byte tag, a 10-byte number, an 8-byte length and a
// 5-byte closing tag; packet(1, "DTDT1") is 33 bytes.
std::string packet(int number, const std::string& data) {
    const std::string n = std::to_string(number);
    const std::string l = std::to_string(data.size());
    return "DTDT0" + n + zeros(10 - n.size()) + l + zeros(8 - l.size()) + data + "DTDT1";
}

// Every tag of the protocol, opening and closing, over and over.
std::string tagsOnly(std::size_t size) {
    // A 65-byte run of tags, repeated and cut to `size`.
    const std::string all = "FNFN0FNFN1FOFO0FOFO1DTDT0DTDT1DODO0DODO1ERER0ERER1DTDT1DTDT1DTDT0";
    std::string data;
    while (data.size() < size)
        data += all;
    return data.substr(0, size);
}

void deliver(FrameAssembler& assembler, const std::string& data) {
    assembler.feed(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

struct TagCase {
    std::string name;
    std::string data;
};

class PacketOfTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(PacketOfTags, IsOneWholePacketWhereverTheDeliveryIsCut) {
    const std::string frame = packet(1, GetParam().data);
    // Splits the frame into two deliveries at every possible point, each time with a fresh
    // assembler.
    for (std::size_t cut = 1; cut < frame.size(); ++cut) {
        RecordingSink sink;
        FrameAssembler assembler(sink);
        deliver(assembler, frame.substr(0, cut));
        deliver(assembler, frame.substr(cut));
        ASSERT_EQ(sink.complete.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(sink.complete[0].type, Type::DataPacket) << "cut at " << cut;
        EXPECT_EQ(sink.complete[0].bytes, frame) << "cut at " << cut;
        EXPECT_EQ(sink.dropped, 0) << "cut at " << cut;
        EXPECT_EQ(assembler.length(), 0u) << "cut at " << cut;
    }
}

TEST_P(PacketOfTags, IsOneWholePacketDeliveredOneByteAtATime) {
    const std::string frame = packet(1, GetParam().data);
    RecordingSink sink;
    FrameAssembler assembler(sink);
    for (char byte : frame)
        deliver(assembler, std::string(1, byte));
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].bytes, frame);
}

TEST_P(PacketOfTags, IsWholeWhenTheNextFrameFollowsInTheSameDelivery) {
    const std::string first = packet(1, GetParam().data);
    const std::string second = packet(2, GetParam().data);
    // The cuts fall inside the first tag, in the middle, one byte before the end of the first
    // frame, and 7 bytes into the second frame.
    for (std::size_t cut : {std::size_t{3}, first.size() / 2, first.size() - 1, first.size() + 7}) {
        RecordingSink sink;
        FrameAssembler assembler(sink);
        const std::string both = first + second;
        deliver(assembler, both.substr(0, cut));
        deliver(assembler, both.substr(cut));
        ASSERT_EQ(sink.complete.size(), 2u) << "cut at " << cut;
        EXPECT_EQ(sink.complete[0].bytes, first) << "cut at " << cut;
        EXPECT_EQ(sink.complete[1].bytes, second) << "cut at " << cut;
    }
}

// Each case is data holding protocol tags. "ATagCutByTheHeader" starts with the tail of a closing
// tag, so the header and the data together spell one out.
INSTANTIATE_TEST_SUITE_P(
    Data, PacketOfTags,
    ::testing::Values(TagCase{"OneClosingTag", "DTDT1"}, TagCase{"ClosingTagsOfEveryType", "FNFN1FOFO1DTDT1DODO1ERER1"},
                      TagCase{"AnOpeningThenAClosingTag", "DTDT0" + std::string(20, '\0') + "DTDT1"},
                      TagCase{"TwoHundredBytesOfTags", tagsOnly(200)},
                      TagCase{"ATagCutByTheHeader", "DT1" + tagsOnly(97)}),
    [](const ::testing::TestParamInfo<TagCase>& c) { return c.param.name; });

TEST(PacketFraming, AFullPacketOfTagsIsWholeAtEveryThousandthCut) {
    const std::string frame = packet(3, tagsOnly(32768));
    // 32768 data bytes plus 28 bytes of framing make the largest frame the assembler holds.
    ASSERT_EQ(frame.size(), frame::MaxFrameSize);
    // 997 is the step between cuts, giving about 33 cut points across the largest frame.
    for (std::size_t cut = 1; cut < frame.size(); cut += 997) {
        RecordingSink sink;
        FrameAssembler assembler(sink);
        deliver(assembler, frame.substr(0, cut));
        deliver(assembler, frame.substr(cut));
        ASSERT_EQ(sink.complete.size(), 1u) << "cut at " << cut;
        EXPECT_EQ(sink.complete[0].bytes, frame);
    }
}

TEST(PacketFraming, APacketWhoseClosingTagIsNotAtItsLengthIsDroppedAndTheRepeatIsWhole) {
    RecordingSink sink;
    FrameAssembler assembler(sink);
    std::string damaged = packet(1, tagsOnly(300));
    // Changes the closing tag at the announced length. The frame is dropped once, and the repeat
    // that follows in a new delivery is assembled whole.
    damaged[damaged.size() - 2] = 'X';
    const std::string repeat = packet(1, tagsOnly(300));
    deliver(assembler, damaged);
    EXPECT_TRUE(sink.complete.empty());
    EXPECT_EQ(sink.dropped, 1);
    deliver(assembler, repeat);
    ASSERT_EQ(sink.complete.size(), 1u);
    EXPECT_EQ(sink.complete[0].bytes, repeat);
}

// Deliveries cut from random mixes of tags, packet headers and noise: nothing is ever taken as
// a header-framed packet unless it has exactly its announced length and ends with its tag.
TEST(PacketFraming, NoiseOfTagsAndHeadersNeverCompletesAMisframedPacket) {
    // A fixed seed makes each run repeat the same streams and cuts.
    std::mt19937 random(17);
    // Includes stray tags, digits, a zero byte, a plain packet, and a packet whose data is a
    // closing tag.
    const std::vector<std::string> pieces = {
        "DTDT0", "DTDT1",          "FNFN1",           "DODO1", "ERER0", "1", "5", std::string(1, '\0'),
        "x",     packet(2, "abc"), packet(1, "DTDT1")};
    for (int run = 0; run < 300; ++run) {
        RecordingSink sink;
        FrameAssembler assembler(sink);
        std::string stream;
        for (int i = 0; i < 60; ++i)
            stream += pieces[random() % pieces.size()];
        // Deliveries of 1 to 40 bytes, so frames and tags are split at random points.
        for (std::size_t at = 0; at < stream.size();) {
            const std::size_t size = 1 + random() % 40;
            deliver(assembler, stream.substr(at, size));
            at += size;
        }
        // Whatever the stream, the buffered bytes never exceed the largest frame.
        ASSERT_LE(assembler.length(), frame::MaxFrameSize);
        for (const Seen& seen : sink.complete) {
            // Only completed data packets that start with their tag and hold a whole header are
            // checked.
            if (seen.type != Type::DataPacket || seen.bytes.rfind("DTDT0", 0) != 0 || seen.bytes.size() < 23)
                continue;
            // The length field starts at offset 15, after the 5-byte tag and the 10-byte number
            // field, and its digits end at the first zero byte.
            const std::string field = seen.bytes.substr(15, 8);
            const std::string digits = field.substr(0, field.find('\0'));
            if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
                std::stoul(digits) == 0 || std::stoul(digits) > 32768)
                continue; // an unreadable length: the frame ends at a closing tag and is refused later
            // A readable length of 1 to 32768 means the frame must be exactly that length plus 28
            // bytes and end with its closing tag.
            EXPECT_EQ(seen.bytes.size(), std::stoul(digits) + 28) << "run " << run;
            EXPECT_EQ(seen.bytes.substr(seen.bytes.size() - 5), "DTDT1") << "run " << run;
        }
    }
}

} // namespace
} // namespace transfer::test
