// Moving bytes, waiting and closing on a terminal device, with the test holding the far end of
// a pseudo-terminal.
#include "PtyPair.h"
#include "serial/Port.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace {

using serial::WaitResult;
using serial::testing::PtyPair;
using namespace std::chrono_literals;

// Upper limit for waiting on a future that a close or an interrupt should end.
constexpr auto Bound = 5s; // only reached when the library hangs

// Each test gets a fresh pty. The port opens the slave by path, and the test keeps the master as
// the far end. port is destroyed before pty.
class TermiosIo : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pty.ok());
        serial::Status status;
        port = serial::openTerminalDevice(pty.slavePath(), status);
        ASSERT_TRUE(port) << status.text;
    }

    // What the port receives until `count` bytes came or a wait ends without Ready.
    std::vector<std::uint8_t> receive(std::size_t count) {
        std::vector<std::uint8_t> got;
        std::vector<std::uint8_t> buffer(65536);
        // The loop stops after two quiet seconds, so a short transfer returns what it has instead
        // of hanging.
        while (got.size() < count && port->waitForInput(2000) == WaitResult::Ready) {
            std::size_t n = 0;
            if (!port->read(buffer.data(), buffer.size(), n))
                break;
            got.insert(got.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        }
        return got;
    }

    // Input written to the master reaches the slave's queue asynchronously, so the count is polled
    // every 1 ms, about two seconds in all.
    bool waitQueued(std::size_t count) {
        for (int i = 0; i < 2000; ++i) {
            std::size_t queued = 0;
            if (port->queuedInput(queued) && queued >= count)
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }

    static std::vector<std::uint8_t> pattern(std::size_t size) {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>((i * 131 + i / 256) & 0xff);
        return bytes;
    }

    PtyPair pty;
    std::unique_ptr<serial::Port> port;
};

TEST_F(TermiosIo, ASecondOpenerOfTheSamePortIsTurnedAwayUntilTheFirstCloses) {
    serial::Status status;
    auto second = serial::openTerminalDevice(pty.slavePath(), status);
    EXPECT_FALSE(second);
    // The open is exclusive: a second opener gets EBUSY while the first holds it, and a third
    // succeeds after the close.
    EXPECT_EQ(status.code, EBUSY);
    EXPECT_FALSE(status.text.empty());

    port->close();
    auto third = serial::openTerminalDevice(pty.slavePath(), status);
    EXPECT_TRUE(third) << status.text;
}

TEST_F(TermiosIo, AnAbsentPortFailsWithItsSystemError) {
    serial::Status status;
    EXPECT_FALSE(serial::openTerminalDevice("/dev/pts/999999", status));
    EXPECT_EQ(status.code, ENOENT);
}

TEST_F(TermiosIo, AMegabyteFromTheFarEndArrivesWhole) {
    const auto sent = pattern(1 << 20);
    // Master writes block once the pty buffer fills, so they run on their own thread while receive
    // drains the port.
    auto writer = std::async(std::launch::async, [&] {
        std::size_t done = 0;
        while (done < sent.size()) {
            const auto n = ::write(pty.master(), sent.data() + done, sent.size() - done);
            // A write that returns 0 or -1 ends with the count so far, which the test then
            // compares with the full size.
            if (n <= 0)
                return done;
            done += static_cast<std::size_t>(n);
        }
        return done;
    });
    const auto got = receive(sent.size());
    EXPECT_EQ(writer.get(), sent.size());
    EXPECT_TRUE(got == sent) << "received " << got.size() << " bytes, content differs or short";
}

TEST_F(TermiosIo, AQuarterMegabyteWrittenByThePortReachesTheFarEndWhole) {
    const auto sent = pattern(1 << 18);
    auto reader = std::async(std::launch::async, [&] {
        std::vector<std::uint8_t> got;
        std::vector<std::uint8_t> buffer(65536);
        while (got.size() < sent.size()) {
            pollfd fd{pty.master(), POLLIN, 0};
            // The reader gives up after two silent seconds, so a short write shows up as a
            // mismatch instead of a hang.
            if (::poll(&fd, 1, 2000) <= 0)
                break;
            const auto n = ::read(pty.master(), buffer.data(), buffer.size());
            if (n <= 0)
                break;
            got.insert(got.end(), buffer.begin(), buffer.begin() + n);
        }
        return got;
    });
    std::size_t written = 0;
    const auto status = port->write(sent.data(), sent.size(), written, 10000);
    EXPECT_TRUE(status) << status.text;
    EXPECT_EQ(written, sent.size());
    EXPECT_TRUE(reader.get() == sent);
}

TEST_F(TermiosIo, AWriteToAPeerThatDoesNotReadTimesOutInsteadOfHanging) {
    const auto sent = pattern(1 << 20); // far more than the pty buffers hold
    std::size_t written = 0;
    const auto start = std::chrono::steady_clock::now();
    // Nobody reads the master, so the buffer fills. The write must report ETIMEDOUT with a partial
    // count above zero, after at least 50 ms.
    const auto status = port->write(sent.data(), sent.size(), written, 50);
    EXPECT_EQ(status.code, ETIMEDOUT);
    EXPECT_LT(written, sent.size());
    EXPECT_GT(written, 0u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);
}

TEST_F(TermiosIo, ClosingEndsAWriteStuckOnAFullBuffer) {
    const auto sent = pattern(1 << 20);
    auto writer = std::async(std::launch::async, [&] {
        std::size_t written = 0;
        // -1 means no time limit, so only the close can end this write.
        return port->write(sent.data(), sent.size(), written, -1).code;
    });
    // Still pending after 20 ms confirms the write is blocked before the close is tried.
    ASSERT_EQ(writer.wait_for(20ms), std::future_status::timeout) << "the write did not block";
    port->close();
    ASSERT_EQ(writer.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(writer.get(), ECANCELED);
}

TEST_F(TermiosIo, ClosingFromAnotherThreadWakesABlockedReader) {
    auto waiter = std::async(std::launch::async, [&] { return port->waitForInput(-1); });
    ASSERT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
    port->close();
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    // A close ends the wait as Closed and leaves the port closed.
    EXPECT_EQ(waiter.get(), WaitResult::Closed);
    EXPECT_FALSE(port->isOpen());
}

TEST_F(TermiosIo, InterruptWakesABlockedReaderAndLeavesThePortOpen) {
    auto waiter = std::async(std::launch::async, [&] { return port->waitForInput(-1); });
    ASSERT_EQ(waiter.wait_for(20ms), std::future_status::timeout);
    // An interrupt also ends the wait as Closed, but the port stays open and data flows again
    // afterwards.
    port->interruptWait();
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiter.get(), WaitResult::Closed);

    EXPECT_TRUE(port->isOpen());
    ASSERT_EQ(::write(pty.master(), "ok", 2), 2);
    EXPECT_EQ(receive(2), (std::vector<std::uint8_t>{'o', 'k'}));
}

// A reader gathering a stream rests: input does not end the rest, an interrupt or a close does.
TEST_F(TermiosIo, ARestIgnoresInputAndEndsOnItsTimeAnInterruptOrAClose) {
    // A byte is queued first to show that input does not end a rest.
    ASSERT_EQ(::write(pty.master(), "x", 1), 1);
    ASSERT_EQ(port->waitForInput(5000), WaitResult::Ready);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->rest(30), WaitResult::Timeout) << "queued input does not end it";
    // 25 ms rather than 30 ms leaves room for timer slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 25ms);

    auto rester = std::async(std::launch::async, [&] { return port->rest(60'000); });
    ASSERT_EQ(rester.wait_for(20ms), std::future_status::timeout);
    port->interruptWait();
    ASSERT_EQ(rester.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(rester.get(), WaitResult::Closed);
    // The interrupt was used up by the rest, so the still-queued "x" makes the next wait Ready.
    EXPECT_EQ(port->waitForInput(1000), WaitResult::Ready) << "the interrupt was taken by the rest";

    port->interruptWait();
    EXPECT_EQ(port->rest(60'000), WaitResult::Closed) << "an interrupt before the rest ends it";
    rester = std::async(std::launch::async, [&] { return port->rest(60'000); });
    ASSERT_EQ(rester.wait_for(20ms), std::future_status::timeout);
    port->close();
    ASSERT_EQ(rester.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(rester.get(), WaitResult::Closed);
}

// A reader loop checks its stop flag, then waits; an interrupt that lands between the two
// must still stop it, so an interrupt with no wait running ends the next wait, and only that.
TEST_F(TermiosIo, AnInterruptBeforeTheWaitEndsTheNextWaitOnly) {
    port->interruptWait();
    // The pending interrupt ends this wait. The next wait has no input, so it times out.
    EXPECT_EQ(port->waitForInput(1000), WaitResult::Closed);
    EXPECT_EQ(port->waitForInput(10), WaitResult::Timeout);
}

TEST_F(TermiosIo, PurgeDiscardsQueuedInput) {
    ASSERT_EQ(::write(pty.master(), "abcdef", 6), 6);
    ASSERT_TRUE(waitQueued(6));
    ASSERT_TRUE(port->purge(serial::PurgeInput));
    // Starting at 99 means a call that never wrote the count cannot pass as zero.
    std::size_t queued = 99;
    ASSERT_TRUE(port->queuedInput(queued));
    EXPECT_EQ(queued, 0u);
    EXPECT_EQ(port->waitForInput(10), WaitResult::Timeout);
}

TEST_F(TermiosIo, QueuedInputCountsExactlyWhatArrived) {
    ASSERT_EQ(::write(pty.master(), "12345", 5), 5);
    ASSERT_TRUE(waitQueued(5));
    std::uint8_t buffer[3];
    std::size_t got = 0;
    ASSERT_TRUE(port->read(buffer, sizeof buffer, got));
    EXPECT_EQ(got, 3u);
    std::size_t queued = 0;
    ASSERT_TRUE(port->queuedInput(queued));
    // Five bytes arrived and three were read, so two remain queued.
    EXPECT_EQ(queued, 2u);
}

// The device going away (a USB adapter pulled out) must end a reader loop, not spin it.
TEST_F(TermiosIo, AReaderLoopEndsWhenTheFarEndHangsUp) {
    ASSERT_EQ(::write(pty.master(), "xy", 2), 2);
    // Closing the master hangs up the slave, and the queued "xy" may still be read first.
    pty.closeMaster();

    serial::Status failure;
    bool ended = false;
    // The loop runs up to 100 rounds, each reading at most 16 bytes. It must end through Failed or
    // a failed read, and a Timeout fails the test at once.
    for (int round = 0; round < 100 && !ended; ++round) {
        const auto result = port->waitForInput(2000, &failure);
        ASSERT_NE(result, WaitResult::Timeout) << "a hang-up must be reported, not waited out";
        if (result != WaitResult::Ready) {
            EXPECT_EQ(result, WaitResult::Failed);
            EXPECT_NE(failure.code, 0);
            ended = true;
            break;
        }
        std::uint8_t buffer[16];
        std::size_t got = 0;
        ended = !port->read(buffer, sizeof buffer, got);
    }
    EXPECT_TRUE(ended) << "waitForInput kept reporting Ready on a hung-up device";
}

TEST_F(TermiosIo, AClosedPortRefusesEveryOperation) {
    port->close();
    port->close(); // a second close is harmless
    std::uint8_t byte = 0;
    std::size_t n = 0;
    serial::LineSettings settings;
    serial::ModemLines lines;
    EXPECT_EQ(port->read(&byte, 1, n).code, ECANCELED);
    EXPECT_EQ(port->write(&byte, 1, n).code, ECANCELED);
    EXPECT_EQ(port->readSettings(settings).code, ECANCELED);
    EXPECT_EQ(port->writeSettings(settings).code, ECANCELED);
    EXPECT_EQ(port->queuedInput(n).code, ECANCELED);
    EXPECT_EQ(port->purge(serial::PurgeBoth).code, ECANCELED);
    EXPECT_EQ(port->drain().code, ECANCELED);
    EXPECT_EQ(port->modemLines(lines).code, ECANCELED);
    EXPECT_EQ(port->setBreak(true).code, ECANCELED);
    // Even a zero timeout on a closed port reports Closed, not Timeout.
    EXPECT_EQ(port->waitForInput(0), WaitResult::Closed);
}

TEST_F(TermiosIo, APtyHasNoModemLinesToReport) {
    serial::ModemLines lines;
    // A pty gives no modem lines, so the call fails with ENOTTY instead of reporting all lines
    // clear.
    EXPECT_EQ(port->modemLines(lines).code, ENOTTY);
}

} // namespace
