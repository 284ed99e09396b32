// The next XMODEM block written on the reading thread the moment an ACK is read: when it may be
// written, how the loader accounts for it, and that the modem sees the same blocks in the same
// order as when the loader answers every reply itself.
#include "TransferTestSupport.h"
#include "transfer/AckAnswerer.h"
#include "transfer/FirmwareLoader.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;
using Answer = AckAnswerer::Answer;

constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t EOT = 0x04;

xmodem::Block blockNumbered(std::uint8_t number) {
    const std::uint8_t data[1] = {number};
    return xmodem::buildBlock(number, data, 1);
}

class Answerer : public ::testing::Test {
  protected:
    Answerer()
        : answerer([this](const std::uint8_t* data, std::size_t size) {
              written.emplace_back(data, data + size);
              return !failWrites;
          }) {}
    void read(Bytes chunk) { answerer.read(++readCount, chunk.data(), chunk.size()); }
    Answer deliver() // the next chunk read reaches the loader
    {
        answerer.delivering(++deliveredCount);
        return answerer.takeAnswer();
    }

    std::vector<Bytes> written;
    bool failWrites = false;
    std::uint64_t readCount = 0;
    std::uint64_t deliveredCount = 0;
    AckAnswerer answerer;
};

struct ChunkCase {
    const char* name;
    Bytes chunk;
    bool failWrite;
    Answer answer;
};

class FirstChunkAfterArming : public Answerer, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(FirstChunkAfterArming, IsAnsweredOnlyWhenItHoldsAnAckAndNoCan) {
    const ChunkCase& c = GetParam();
    failWrites = c.failWrite;
    ASSERT_TRUE(answerer.arm(blockNumbered(2)));
    read(c.chunk);
    const auto block = blockNumbered(2);
    EXPECT_EQ(written.size(), c.answer == Answer::None ? 0u : 1u);
    if (!written.empty()) {
        EXPECT_EQ(written[0], Bytes(block.begin(), block.end()));
    }
    EXPECT_EQ(deliver(), c.answer);
    EXPECT_EQ(answerer.takeAnswer(), Answer::None) << "an answer is taken once";
    read({ACK});
    EXPECT_EQ(written.size(), c.answer == Answer::None ? 0u : 1u) << "only the first chunk after arming";
}

INSTANTIATE_TEST_SUITE_P(Chunks, FirstChunkAfterArming,
                         ::testing::Values(ChunkCase{"Ack", {ACK}, false, Answer::Sent},
                                           ChunkCase{"NakThenAck", {NAK, 'x', ACK}, false, Answer::Sent},
                                           ChunkCase{"Nak", {NAK}, false, Answer::None},
                                           ChunkCase{"LoneC", {'C'}, false, Answer::None},
                                           ChunkCase{"AckWithCan", {ACK, CAN}, false, Answer::None},
                                           ChunkCase{"CanThenAck", {CAN, ACK}, false, Answer::None},
                                           ChunkCase{"AckButTheWriteFails", {ACK}, true, Answer::WriteFailed}),
                         [](const ::testing::TestParamInfo<ChunkCase>& row) { return std::string(row.param.name); });

TEST_F(Answerer, IsNotArmedWhileAChunkReadEarlierHasNotReachedTheLoader) {
    read({NAK});
    EXPECT_FALSE(answerer.arm(blockNumbered(2)));
    read({ACK});
    EXPECT_TRUE(written.empty()) << "the NAK read first must be answered first";
    deliver();
    deliver();
    EXPECT_TRUE(answerer.arm(blockNumbered(2)));
}

TEST_F(Answerer, AnAnswerBelongsToTheChunkThatTookIt) {
    read({'C'});
    deliver(); // the loader arms while the C is being delivered
    ASSERT_TRUE(answerer.arm(blockNumbered(3)));
    read({ACK});
    answerer.delivering(deliveredCount); // the C's delivery again: not the answered chunk
    EXPECT_EQ(answerer.takeAnswer(), Answer::None);
    EXPECT_EQ(deliver(), Answer::Sent);
}

TEST_F(Answerer, DisarmingTellsWhetherAnAnswerIsOnItsWayToTheLoader) {
    ASSERT_TRUE(answerer.arm(blockNumbered(2)));
    EXPECT_FALSE(answerer.disarm());
    read({ACK});
    EXPECT_TRUE(written.empty()) << "disarmed";
    deliver();
    ASSERT_TRUE(answerer.arm(blockNumbered(2)));
    read({ACK});
    EXPECT_TRUE(answerer.disarm());
    EXPECT_EQ(deliver(), Answer::Sent);
    EXPECT_FALSE(answerer.disarm());
}

TEST_F(Answerer, ANewReaderForgetsWhatWasArmedAndAnswered) {
    ASSERT_TRUE(answerer.arm(blockNumbered(2)));
    read({ACK});
    answerer.restart();
    readCount = deliveredCount = 0;
    EXPECT_FALSE(answerer.disarm());
    EXPECT_EQ(deliver(), Answer::None);
    read({ACK});
    EXPECT_EQ(written.size(), 1u) << "nothing armed since the restart";
}

// The loader with its answerer, the reading thread played by the test: every modem reply is
// first read (where the answerer may write the next block), then delivered to the loader.
class LoaderWithAnswerer : public ::testing::Test {
  protected:
    void readReply(Bytes chunk) {
        const std::size_t before = rec.writes.size();
        loader.answerer()->read(++readCount, chunk.data(), chunk.size());
        answeredOnRead += rec.writes.size() - before;
        pending.push_back(std::move(chunk));
    }
    void deliverOne() {
        const Bytes chunk = pending.front();
        pending.pop_front();
        loader.answerer()->delivering(++deliveredCount);
        loader.processInput(chunk.data(), chunk.size());
    }
    void start(const Bytes& file) {
        readReply({NAK});
        deliverOne();
        loader.chooseFirmwareFile(dir.write("fw.bin", file));
        ASSERT_TRUE(loader.startFlashing());
    }

    ScratchDir dir{false};
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader{rec.host(), time, dir.path()};
    std::deque<Bytes> pending;
    std::uint64_t readCount = 0;
    std::uint64_t deliveredCount = 0;
    std::size_t answeredOnRead = 0;
};

TEST_F(LoaderWithAnswerer, AnAnsweredAckIsCountedOnceAndTheBlockAfterItIsArmed) {
    const Bytes file = randomBytes(5 * 128, 1);
    start(file);
    readReply({ACK});
    ASSERT_EQ(rec.writes.size(), 2u) << "block 2 went out as the ACK was read";
    EXPECT_EQ(rec.writes[1][1], 2);
    EXPECT_EQ(loader.tab().sentText, "1") << "the window has not seen the ACK yet";
    deliverOne();
    EXPECT_EQ(rec.writes.size(), 2u) << "the loader does not write block 2 again";
    EXPECT_EQ(loader.tab().sentText, "2");
    readReply({ACK});
    ASSERT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(rec.writes[2][1], 3);
}

TEST_F(LoaderWithAnswerer, AReplyTimeOutWhileAnAnsweredAckIsOnItsWayRepeatsNothing) {
    start(randomBytes(5 * 128, 2));
    readReply({ACK});
    time.advance(10s); // the reply timer of block 1 fires before the ACK reaches the loader
    EXPECT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(loader.tab().repeatText, "");
    deliverOne();
    time.advance(9s);
    EXPECT_EQ(rec.writes.size(), 2u) << "the wait for block 2's answer started anew";
    time.advance(1s);
    ASSERT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(rec.writes[2], rec.writes[1]) << "block 2 repeated after its own ten seconds";
}

// Found by fuzzing: an ACK answered for the last upload reached the loader after "Прошить" was
// pressed again, and counted as the new upload's block 2 having gone out; then, that the same
// ACK made the loader send block 2 itself although the modem had not acknowledged block 1.
TEST_F(LoaderWithAnswerer, AReplyReadBeforeANewStartIsNoReplyToTheNewUpload) {
    const Bytes file = randomBytes(5 * 128, 5);
    start(file);
    readReply({ACK}); // block 2 of the first upload goes out
    ASSERT_EQ(rec.writes.size(), 2u);
    ASSERT_TRUE(loader.startFlashing());
    ASSERT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(rec.writes[2][1], 1) << "the new upload begins with block 1";
    deliverOne(); // the old ACK answers block 2 of the first upload, not block 1 of this one
    EXPECT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(loader.tab().sentText, "1");
    readReply({ACK}); // the modem acknowledges block 1
    deliverOne();
    ASSERT_EQ(rec.writes.size(), 4u);
    EXPECT_EQ(rec.writes[3][1], 2);
    EXPECT_EQ(loader.tab().sentText, "2");
}

TEST_F(LoaderWithAnswerer, AFailedAnswerEndsTheUploadWithTheWriteMessage) {
    start(randomBytes(5 * 128, 3));
    rec.writeSucceeds = false;
    readReply({ACK});
    rec.writeSucceeds = true;
    deliverOne();
    EXPECT_FALSE(loader.flashing());
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_EQ(rec.messageTexts()[0].rfind("Прошивка прервана: ошибка записи в порт (блок 2)", 0), 0u)
        << rec.messageTexts()[0];
    readReply({ACK});
    deliverOne();
    EXPECT_EQ(rec.writes.size(), 2u) << "block 1 and the refused block 2; nothing more goes out";
}

// A modem that takes each block it is given, refuses some at random and acknowledges the rest,
// while the test reads its replies and delivers them to the loader in random order of the two:
// the blocks it receives, in order, are exactly the file, as when every reply waits for the
// window.
TEST_F(LoaderWithAnswerer, RandomlyInterleavedReadsAndDeliveriesGiveTheModemTheFileInOrder) {
    const Bytes file = randomBytes(300 * 128 + 77, 4);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        rec.clear();
        start(file);
        Bytes received;
        std::uint8_t expected = 1;
        std::size_t seen = 0;
        std::deque<Bytes> wire; // replies not yet read
        bool eot = false;
        for (int guard = 0; !eot && guard < 100000; ++guard) {
            for (; seen < rec.writes.size(); ++seen) {
                const Bytes& w = rec.writes[seen];
                if (w == Bytes{EOT}) {
                    eot = true;
                    break;
                }
                ASSERT_EQ(w.size(), 132u);
                if (w[1] == expected && random() % 8 != 0) {
                    received.insert(received.end(), w.begin() + 3, w.begin() + 131);
                    ++expected;
                    wire.push_back({ACK});
                } else {
                    ASSERT_EQ(w[1], expected) << "only the next block or a repeat of a refused one";
                    wire.push_back({NAK});
                }
            }
            const bool canRead = !wire.empty();
            const bool canDeliver = !pending.empty();
            if (canRead && (!canDeliver || random() % 2 == 0)) {
                readReply(wire.front());
                wire.pop_front();
            } else if (canDeliver) {
                deliverOne();
            }
        }
        ASSERT_TRUE(eot);
        while (!pending.empty())
            deliverOne();
        EXPECT_FALSE(loader.flashing());
        EXPECT_TRUE(rec.messageTexts().empty());
        Bytes padded = file;
        padded.resize(received.size(), 0x1A);
        EXPECT_EQ(received, padded);
    }
    EXPECT_GT(answeredOnRead, 1000u) << "most ACKs are answered as they are read";
}

} // namespace
} // namespace transfer::test
