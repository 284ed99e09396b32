// Flow on the virtual cable: the CTS handshake, a full buffer and a paced line.
#include "serial/VirtualCable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto Bound = 5s; // only reached when the cable hangs

// Each test gets its own cable, with a on end 0 and b on end 1.
class CableFlow : public ::testing::Test {
  protected:
    void SetUp() override {
        serial::Status status;
        a = cable->openEnd(0, status);
        b = cable->openEnd(1, status);
        // The second open overwrites the first status, so only the two pointers are checked.
        ASSERT_TRUE(a && b);
    }

    // Turns on the handshake for end a only; the tests below show that a new cable starts with CTS
    // off, so a handshaked write is held until CTS is raised.
    void useHandshake() {
        serial::LineSettings settings;
        settings.ctsOutputFlow = true;
        settings.rtsControl = serial::RtsControl::Handshake;
        ASSERT_TRUE(a->writeSettings(settings));
    }

    // Fills the member buffer with count bytes of 0x5a and writes them from end a with the given
    // timeout; -1 is used below for a write that waits without limit.
    serial::Status send(std::size_t count, std::size_t& written, int timeoutMs) {
        data.assign(count, 0x5a);
        return a->write(data.data(), data.size(), written, timeoutMs);
    }

    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    std::unique_ptr<serial::Port> a;
    std::unique_ptr<serial::Port> b;
    std::vector<std::uint8_t> data;
};

TEST_F(CableFlow, WithCtsOffAHandshakedWriteTimesOutAndSendsNothing) {
    useHandshake();
    // Starts at 99 so the check shows the failed write really set written to 0.
    std::size_t written = 99;
    const auto status = send(8, written, 20);
    EXPECT_EQ(status.code, ETIMEDOUT);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(cable->queued(1), 0u);
}

TEST_F(CableFlow, WithoutTheHandshakeCtsOffDoesNotHoldTheWrite) {
    std::size_t written = 0;
    EXPECT_TRUE(send(8, written, 0));
    EXPECT_EQ(cable->queued(1), 8u);
}

TEST_F(CableFlow, RaisingCtsReleasesAHeldWrite) {
    useHandshake();
    // The write waits without limit, so only raising CTS, closing or the 5 s bound can end it.
    auto writer = std::async(std::launch::async, [&] {
        std::size_t written = 0;
        return std::make_pair(send(8, written, -1).code, written);
    });
    // Still running after 10 ms shows the write is held rather than already finished.
    ASSERT_EQ(writer.wait_for(10ms), std::future_status::timeout) << "CTS off did not hold the write";
    // The line is set on end 0, the writer's own end, which is where its CTS is read.
    cable->setModemLines(0, serial::ModemLines{.cts = true});
    ASSERT_EQ(writer.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(writer.get(), std::make_pair(0, std::size_t{8}));
    EXPECT_EQ(cable->queued(1), 8u);
}

TEST_F(CableFlow, ClosingEndsAHeldWrite) {
    useHandshake();
    auto writer = std::async(std::launch::async, [&] {
        std::size_t written = 0;
        return send(8, written, -1).code;
    });
    ASSERT_EQ(writer.wait_for(10ms), std::future_status::timeout);
    // Closed from the main thread while the writer thread is held in the write.
    a->close();
    ASSERT_EQ(writer.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(writer.get(), ECANCELED);
}

TEST_F(CableFlow, AWriteLimitHoldsTheWriterUntilTheFarEndReads) {
    // With a limit of 4 queued bytes, a 10-byte write with a 5 ms timeout gets 4 out and then
    // times out.
    cable->setWriteLimit(4);
    std::size_t written = 0;
    EXPECT_EQ(send(10, written, 5).code, ETIMEDOUT);
    EXPECT_EQ(written, 4u);

    // 4 bytes are still queued from the first write, so this write of 10 can only finish as b
    // reads; 14 bytes in all must come out.
    auto writer = std::async(std::launch::async, [&] {
        std::size_t done = 0;
        return std::make_pair(send(10, done, -1).code, done);
    });
    std::size_t received = 0;
    const auto deadline = Clock::now() + Bound;
    while (received < 14 && Clock::now() < deadline) {
        if (b->waitForInput(100) != serial::WaitResult::Ready)
            continue;
        std::uint8_t buffer[3]; // reads smaller than the limit
        std::size_t got = 0;
        ASSERT_TRUE(b->read(buffer, sizeof buffer, got));
        received += got;
    }
    ASSERT_EQ(writer.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(writer.get(), std::make_pair(0, std::size_t{10}));
    EXPECT_EQ(received, 14u);
}

// 100000 bit/s moves 10000 bytes/s: each byte takes 100 us, 1000 bytes take 100 ms. The line's
// clock stands still, so what has arrived is exact at every step whatever the machine's speed.
TEST_F(CableFlow, APacedLineDeliversBytesGraduallyAtItsSpeed) {
    cable->stopTime();
    cable->setPacing(100000);
    std::size_t written = 0;
    ASSERT_TRUE(send(1000, written, -1));
    EXPECT_EQ(cable->queued(1), 0u) << "the first byte is still on the line";
    cable->advanceTime(100us);
    EXPECT_EQ(cable->queued(1), 1u);
    // 100 us plus 49.9 ms is 50 ms in line time, and at 100 us a byte that is 500 bytes.
    cable->advanceTime(50ms - 100us);
    EXPECT_EQ(cable->queued(1), 500u);

    std::uint8_t buffer[1000];
    std::size_t got = 0;
    ASSERT_TRUE(b->read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 500u) << "a read takes only what has arrived";
    // Byte 501 is still on the line, so a zero wait finds nothing.
    EXPECT_EQ(b->waitForInput(0), serial::WaitResult::Timeout);

    // A reader waiting for the next byte is woken when the line's time reaches it.
    auto waiter = std::async(std::launch::async, [&] { return b->waitForInput(-1); });
    // 100 us more brings byte 501 in, which must wake the waiter.
    cable->advanceTime(100us);
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiter.get(), serial::WaitResult::Ready);
    // The remaining 499 bytes need 49.9 ms, so a further second lets all of them arrive, and the
    // read gets bytes 501 through 1000.
    cable->advanceTime(1s);
    ASSERT_TRUE(b->read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 500u);
}

TEST_F(CableFlow, DrainReturnsWhenEverythingPacedHasArrived) {
    cable->stopTime();
    cable->setPacing(200000); // 50 us per byte: 400 bytes take 20 ms
    std::size_t written = 0;
    ASSERT_TRUE(send(400, written, -1));
    auto drained = std::async(std::launch::async, [&] { return a->drain().code; });
    // 19.95 ms at 50 us a byte delivers 399 bytes, so one byte is left and the drain must still be
    // waiting.
    cable->advanceTime(20ms - 50us);
    EXPECT_EQ(cable->queued(1), 399u) << "the last byte is still on the line, so the drain goes on";
    cable->advanceTime(50us);
    ASSERT_EQ(drained.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(drained.get(), 0);
    EXPECT_EQ(cable->queued(1), 400u);
}

TEST_F(CableFlow, PurgingOutputDropsWhatIsStillOnTheLine) {
    cable->setPacing(1000); // 10 ms per byte: nothing arrives before the purge
    std::size_t written = 0;
    ASSERT_TRUE(send(100, written, -1));
    ASSERT_TRUE(a->purge(serial::PurgeOutput));
    // Time is not stopped here, so without the purge the first byte would arrive after 10 ms,
    // inside this 30 ms wait.
    EXPECT_EQ(b->waitForInput(30), serial::WaitResult::Timeout);
    // What end 0 wrote and has not yet arrived must be gone too, not just hidden from b.
    EXPECT_TRUE(cable->takeWritten(0).empty());
}

} // namespace
