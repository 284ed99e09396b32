// The hand-over between the reader and the GUI thread: chunks keep their order, the reader
// waits while the queue is full so memory stays bounded however slow the GUI is, and a stop
// never leaves the reader waiting.
#include "terminal/ReceiveQueue.h"
#include "serial/VirtualCable.h"
#include "terminal/ReaderTap.h"
#include "terminal/TReadTheart.h"

#include <QCoreApplication>
#include <QObject>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

using terminal::ReceiveQueue;

ReceiveQueue::Chunk numbered(std::size_t size, std::uint8_t first) {
    ReceiveQueue::Chunk chunk(size);
    for (std::size_t i = 0; i < size; ++i)
        chunk[i] = static_cast<std::uint8_t>(first + i);
    return chunk;
}

// Waits without sleeping until the reader blocks on a full queue (or has nothing left to push).
void untilReaderWaits(const ReceiveQueue& queue, const std::atomic<bool>* done = nullptr) {
    while (!queue.readerWaiting() && !(done && *done))
        std::this_thread::yield();
}

TEST(ReceiveQueue, AReaderFasterThanTheConsumerWaitsSoMemoryStaysBounded) {
    constexpr std::size_t Limit = 64 * 1024;
    constexpr std::size_t ChunkSize = 16 * 1024;
    constexpr int Chunks = 200; // 3.2 MB, fifty times the limit
    ReceiveQueue queue(Limit);
    std::atomic<bool> allPushed{false};
    int wakes = 0;
    std::thread reader([&] {
        for (int i = 0; i < Chunks; ++i)
            if (queue.push(numbered(ChunkSize, static_cast<std::uint8_t>(i))))
                ++wakes;
        allPushed = true;
    });
    // The consumer takes one chunk each time the reader has had to wait: slower than the reader.
    int taken = 0;
    ReceiveQueue::Chunk chunk;
    while (taken < Chunks) {
        untilReaderWaits(queue, &allPushed);
        EXPECT_LE(queue.queuedBytes(), Limit + ChunkSize);
        ASSERT_TRUE(queue.pop(chunk));
        ASSERT_EQ(chunk, numbered(ChunkSize, static_cast<std::uint8_t>(taken))) << "chunk " << taken;
        ++taken;
    }
    reader.join();
    EXPECT_FALSE(queue.pop(chunk));
    EXPECT_LE(queue.peakBytes(), Limit + ChunkSize) << "memory stays flat";
    EXPECT_GE(queue.fullWaits(), static_cast<std::size_t>(Chunks - 8));
    EXPECT_EQ(wakes, 1) << "the consumer was woken once: it never emptied the queue before the end";
}

TEST(ReceiveQueue, AConsumerThatEmptiedTheQueueIsWokenByTheNextChunk) {
    ReceiveQueue queue(1024);
    EXPECT_TRUE(queue.push(numbered(10, 0)));
    EXPECT_FALSE(queue.push(numbered(10, 10))) << "a wake-up is already due";
    ReceiveQueue::Chunk chunk;
    EXPECT_TRUE(queue.pop(chunk));
    EXPECT_TRUE(queue.pop(chunk));
    EXPECT_FALSE(queue.pop(chunk));
    EXPECT_TRUE(queue.push(numbered(10, 20)));
}

TEST(ReceiveQueue, AStopReleasesAWaitingReaderAndKeepsItsChunk) {
    ReceiveQueue queue(100);
    ASSERT_TRUE(queue.push(numbered(100, 0)));
    std::thread reader([&] { queue.push(numbered(50, 1)); });
    untilReaderWaits(queue);
    queue.stop();
    reader.join();
    EXPECT_EQ(queue.queuedBytes(), 150u) << "what was read before the stop is kept";
    queue.push(numbered(50, 2)); // after a stop nothing waits
    EXPECT_EQ(queue.queuedBytes(), 200u);
}

// The whole reader on a virtual port while the GUI thread does not run its event loop: the
// reader reads until the queue is full and waits; nothing grows meanwhile; once the GUI turns
// again, every byte reaches the dispatcher in order.
TEST(ReaderThread, AGuiSlowerThanTheReaderKeepsMemoryFlatAndLosesNothing) {
    constexpr std::size_t Limit = 64 * 1024;
    constexpr std::size_t Total = 4 * 1024 * 1024;
    auto cable = serial::VirtualCable::create("virtual0", "modem");
    serial::Status status;
    std::shared_ptr<serial::Port> port = cable->openEnd(0, status);
    ASSERT_TRUE(port);
    QObject gui;
    std::vector<std::uint8_t> delivered;
    std::vector<QString> reports;
    terminal::ReaderOptions options;
    options.queueLimit = Limit;
    terminal::TReadTheart reader(
        port, &gui, [&](const std::uint8_t* b, std::size_t n) { delivered.insert(delivered.end(), b, b + n); },
        [&](const QString& text) { reports.push_back(text); }, options);

    std::vector<std::uint8_t> sent(Total);
    for (std::size_t i = 0; i < Total; ++i)
        sent[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    for (std::size_t at = 0; at < Total; at += 4096)
        cable->inject(0, std::vector<std::uint8_t>(sent.begin() + at, sent.begin() + at + 4096));

    untilReaderWaits(reader.queue());
    EXPECT_TRUE(delivered.empty()) << "the GUI thread has not turned yet";
    EXPECT_LE(reader.queue().queuedBytes(), Limit + terminal::TReadTheart::ReceiveBufferSize);

    while (delivered.size() < Total)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(delivered == sent) << "every byte, in the order read";
    EXPECT_LE(reader.queue().peakBytes(), Limit + terminal::TReadTheart::ReceiveBufferSize) << "memory stayed flat";
    EXPECT_GT(reader.queue().fullWaits(), 0u);
    EXPECT_TRUE(reports.empty());
    reader.stop();
}

TEST(ReaderThread, StopsWhileWaitingForRoomAndHandsOverWhatItRead) {
    auto cable = serial::VirtualCable::create("virtual0", "modem");
    serial::Status status;
    std::shared_ptr<serial::Port> port = cable->openEnd(0, status);
    ASSERT_TRUE(port);
    QObject gui;
    std::size_t delivered = 0;
    terminal::ReaderOptions options;
    options.queueLimit = 4096;
    terminal::TReadTheart reader(
        port, &gui, [&](const std::uint8_t*, std::size_t n) { delivered += n; }, [](const QString&) {}, options);
    cable->inject(0, std::vector<std::uint8_t>(64 * 1024, 'x'));
    cable->inject(0, std::vector<std::uint8_t>(64 * 1024, 'y'));
    untilReaderWaits(reader.queue());
    reader.stop(); // must not hang on the full queue
    EXPECT_TRUE(reader.finished());
    const std::size_t queued = reader.queue().queuedBytes();
    reader.deliverPending();
    EXPECT_EQ(delivered, queued) << "what was read before the stop is handed over";
    EXPECT_GT(delivered, 4096u);
}

// A tap that answers each chunk on the reader thread by writing its sequence number back, and
// records which chunks were read and which the window was about to dispatch.
class AnsweringTap : public terminal::ReaderTap {
  public:
    explicit AnsweringTap(std::shared_ptr<serial::Port> port) : port_(std::move(port)) {}
    void attached() override { ++attachments; }
    void read(std::uint64_t sequence, const std::uint8_t* data, std::size_t size) override {
        const std::uint8_t answer = static_cast<std::uint8_t>(sequence);
        std::size_t written = 0;
        port_->write(&answer, 1, written, 1000);
        std::lock_guard lock(mutex);
        readChunks.emplace_back(data, data + size);
        readSequences.push_back(sequence);
    }
    void delivering(std::uint64_t sequence) override { deliveringSequences.push_back(sequence); }

    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> readChunks;
    std::vector<std::uint64_t> readSequences;
    std::vector<std::uint64_t> deliveringSequences; // window thread only
    int attachments = 0;

  private:
    std::shared_ptr<serial::Port> port_;
};

TEST(ReaderThread, ATapAnswersEachChunkBeforeTheWindowTurnsAndSeesItsDispatchInOrder) {
    auto cable = serial::VirtualCable::create("virtual0", "modem");
    serial::Status status;
    std::shared_ptr<serial::Port> port = cable->openEnd(0, status);
    ASSERT_TRUE(port);
    QObject gui;
    std::vector<std::vector<std::uint8_t>> dispatched;
    std::vector<std::size_t> deliveringSeenAtDispatch;
    auto tap = std::make_shared<AnsweringTap>(port);
    terminal::TReadTheart reader(
        port, &gui,
        [&](const std::uint8_t* b, std::size_t n) {
            dispatched.emplace_back(b, b + n);
            deliveringSeenAtDispatch.push_back(tap->deliveringSequences.size());
        },
        [](const QString&) {});
    reader.setTap(tap);
    EXPECT_EQ(tap->attachments, 1);

    // One chunk at a time, each answered on the reader thread while the window never turns.
    for (std::uint8_t i = 1; i <= 3; ++i) {
        cable->inject(0, {0x06, i});
        std::vector<std::uint8_t> answered;
        for (int spins = 0; answered.empty() && spins < 5'000'000; ++spins) {
            answered = cable->takeWritten(0);
            if (answered.empty())
                std::this_thread::yield();
        }
        EXPECT_EQ(answered, std::vector<std::uint8_t>{i}) << "chunk " << int(i) << " answered at once";
    }
    EXPECT_TRUE(dispatched.empty()) << "the window has not turned yet";

    while (dispatched.size() < 3)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    {
        std::lock_guard lock(tap->mutex);
        EXPECT_EQ(tap->readChunks, dispatched) << "the tap saw every chunk the window got, first";
        EXPECT_EQ(tap->readSequences, (std::vector<std::uint64_t>{1, 2, 3}));
    }
    EXPECT_EQ(tap->deliveringSequences, (std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_EQ(deliveringSeenAtDispatch, (std::vector<std::size_t>{1, 2, 3})) << "told before each dispatch";
    reader.setTap(nullptr);
    cable->inject(0, {0x06});
    while (dispatched.size() < 4)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(tap->deliveringSequences.size(), 3u) << "a removed tap sees nothing more";
    EXPECT_TRUE(cable->takeWritten(0).empty());
    reader.stop();
}

} // namespace
