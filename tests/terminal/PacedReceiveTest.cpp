// A modem sending at 921600 bit/s on a virtual cable whose line clock stands still: the test
// moves the line on a millisecond at a time and lets the reader take each millisecond's bytes,
// so the feed is steady and exact however slowly the machine runs. In the modes that print,
// the window's thread is woken at most once per frame of line time and still gets every byte,
// in order, a frame at a time, and once the stream is on the reader reads once a frame of line
// time, not every chunk; in the transfer modes every chunk is read and reaches the window at
// once.
#include "serial/VirtualCable.h"
#include "terminal/HandOverPacer.h"
#include "terminal/ReaderTap.h"
#include "terminal/Session.h"
#include "terminal/TReadTheart.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using terminal::ReceiveMode;

constexpr unsigned LineRate = 921600;       // 92.16 bytes a millisecond
constexpr int FeedMs = 400;                 // 25 frames of 16 ms, 12 of 33 ms, 4 of 100 ms
constexpr std::size_t FeedBytes = 92 * 400; // a little less than the feed's time holds
constexpr int FrameMs = 16;
constexpr int StreamFrameMs = 33;
constexpr int JumpFrameMs = 100;                                  // more than a screenful a frame
constexpr int GatherMs = terminal::HandOverPacer::RestBytes / 92; // the longest rest at the line rate

// Counts the turns posted to the window's object: each is one wake-up of its thread.
class TurnCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MetaCall)
            ++turns;
        return false;
    }
    int turns = 0;
};

// Counts what the reader thread has read, so the test knows a millisecond's bytes were taken.
class ReadCounter : public terminal::ReaderTap {
  public:
    void attached() override {}
    void read(std::uint64_t, const std::uint8_t*, std::size_t size) override {
        bytes += size;
        ++chunks;
    }
    void delivering(std::uint64_t) override {}
    std::atomic<std::size_t> bytes{0};
    std::atomic<std::size_t> chunks{0};
};

Bytes numbered(std::size_t size) {
    Bytes data(size);
    for (std::size_t i = 0; i < size; ++i)
        data[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return data;
}

// The cable, paced and with its clock stopped; the test writes from the modem's end.
class PacedLine {
  public:
    PacedLine() {
        cable->setPacing(LineRate);
        cable->stopTime();
        serial::Status status;
        modem = cable->openEnd(1, status);
    }
    terminal::HandOverPacer::Now lineClock() const {
        return [c = cable] { return c->lineTime(); };
    }
    void send(const Bytes& data) const {
        std::size_t written = 0;
        ASSERT_TRUE(modem->write(data.data(), data.size(), written, 1000));
    }
    // Moves the line on by a millisecond and waits until the reader has taken what arrived, or
    // rests with the line's time still short of its end (it reads nothing before that).
    bool step(const ReadCounter& reads) const {
        const std::size_t before = reads.bytes;
        cable->advanceTime(1ms);
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!cable->resting(0) && (cable->queued(0) > 0 || reads.bytes == before))
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            else
                std::this_thread::yield();
        return true;
    }

    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create("virtual0", "modem");
    std::unique_ptr<serial::Port> modem;
};

// A reader on the computer's end of the paced line, its turns counted, what it hands over kept.
class PacedReader : public ::testing::Test {
  protected:
    void SetUp() override {
        serial::Status status;
        port = line.cable->openEnd(0, status);
        ASSERT_TRUE(port);
        gui.installEventFilter(&counter);
        terminal::ReaderOptions options;
        options.tap = reads;
        options.frameClock = line.lineClock();
        reader = std::make_unique<terminal::TReadTheart>(
            port, &gui, [this](const std::uint8_t* b, std::size_t n) { delivered.insert(delivered.end(), b, b + n); },
            [](const QString&) {}, options);
    }

    PacedLine line;
    std::shared_ptr<serial::Port> port;
    QObject gui;
    TurnCounter counter;
    std::shared_ptr<ReadCounter> reads = std::make_shared<ReadCounter>();
    Bytes delivered;
    std::unique_ptr<terminal::TReadTheart> reader;
};

TEST_F(PacedReader, ASteadyFeedWakesTheWindowAtMostOncePerFrameAndDeliversEveryByteInOrder) {

    const Bytes sent = numbered(FeedBytes);
    line.send(sent);
    std::size_t mostHeld = 0;
    for (int ms = 0; ms < FeedMs; ++ms) {
        ASSERT_TRUE(line.step(*reads)) << "millisecond " << ms;
        QCoreApplication::processEvents();
        mostHeld = std::max(mostHeld, reads->bytes - delivered.size());
    }
    // A chunk a millisecond in the first frame, then a read a stream frame.
    EXPECT_LE(reads->chunks, static_cast<std::size_t>(FrameMs + FeedMs / GatherMs + 2))
        << "the reader is not woken for every chunk of a stream";
    EXPECT_GE(reads->chunks, static_cast<std::size_t>(FeedMs / GatherMs - 2));
    EXPECT_LE(counter.turns, FeedMs / FrameMs + 1) << "at most once per frame, for " << reads->chunks << " chunks";
    EXPECT_GE(counter.turns, FeedMs / JumpFrameMs - 1) << "the window gets the bytes as the feed goes on";
    EXPECT_LE(mostHeld, 93u * (JumpFrameMs + GatherMs)) << "nothing is held beyond a frame and a read";

    line.cable->advanceTime(std::chrono::milliseconds(JumpFrameMs)); // the last frame ends with no more input
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == sent.size(); }, 5000));
    EXPECT_TRUE(delivered == sent) << "every byte, in the order read";
    reader->stop();
}

// The line's clock stands still, so a resting reader could only end its rest by being stopped.
TEST_F(PacedReader, StoppingAReaderThatRestsEndsItAndKeepsWhatItRead) {
    line.send(numbered(92 * 100));
    int ms = 0;
    while (!line.cable->resting(0) && ms++ < 100) {
        ASSERT_TRUE(line.step(*reads));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(line.cable->resting(0)) << "the stream is on: the reader rests";
    reader->stop();
    EXPECT_TRUE(reader->finished());
    reader->deliverPending();
    EXPECT_EQ(delivered.size(), reads->bytes.load()) << "what was read before the stop is delivered";
}

struct ModeCase {
    ReceiveMode mode;
    bool paced;
    const char* name;
};

class PacedModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(PacedModes, PrintingModesAreWokenOncePerFrameTransferModesForEveryChunk) {
    const ModeCase c = GetParam();
    PacedLine line;
    serial::VirtualPortProvider ports;
    ports.add("virtual0", line.cable, 0);
    QObject gui;
    TurnCounter counter;
    gui.installEventFilter(&counter);
    terminal::Session session(ports, 2000, &gui, [](const QString&) {});
    session.setFrameClock(line.lineClock());
    auto reads = std::make_shared<ReadCounter>();
    terminal::Subscription tapped = session.attachTap(reads);
    Bytes delivered;
    terminal::Subscription receiving = session.subscribe(
        c.mode, [&](const std::uint8_t* b, std::size_t n) { delivered.insert(delivered.end(), b, b + n); });
    ASSERT_TRUE(session.setMode(c.mode));
    ASSERT_TRUE(session.open("virtual0"));
    session.prepareOpenedPort();

    const Bytes sent = numbered(92 * 160);
    line.send(sent);
    for (int ms = 0; ms < 160; ++ms) {
        ASSERT_TRUE(line.step(*reads)) << "millisecond " << ms;
        if (c.paced)
            QCoreApplication::processEvents();
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == reads->bytes; }, 5000))
                << "millisecond " << ms << ": a transfer's bytes are not held for a frame";
    }
    if (c.paced) {
        EXPECT_LE(counter.turns, 160 / FrameMs + 1) << reads->chunks << " chunks";
        EXPECT_LE(reads->chunks, static_cast<std::size_t>(FrameMs + 160 / GatherMs + 2)) << "the stream is gathered";
    } else {
        EXPECT_GE(reads->chunks, 150u) << "every chunk is read as it comes";
        EXPECT_GE(counter.turns, static_cast<int>(reads->chunks) - 1) << "a turn for every chunk";
    }
    line.cable->advanceTime(std::chrono::milliseconds(JumpFrameMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return delivered.size() == sent.size(); }, 5000));
    EXPECT_TRUE(delivered == sent);
    session.release();
}

INSTANTIATE_TEST_SUITE_P(All, PacedModes,
                         ::testing::Values(ModeCase{ReceiveMode::Terminal, true, "Terminal"},
                                           ModeCase{ReceiveMode::ScriptLog, true, "ScriptLog"},
                                           ModeCase{ReceiveMode::Test, true, "Test"},
                                           ModeCase{ReceiveMode::FileTransfer, false, "FileTransfer"},
                                           ModeCase{ReceiveMode::Programming, false, "Programming"}),
                         [](const ::testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.name); });

} // namespace
