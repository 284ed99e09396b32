// The in-memory null-modem cable: bytes, lines, BREAK, settings, injected failures, opening.
#include "serial/VirtualCable.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <future>

namespace {

using serial::Operation;
using serial::WaitResult;
using namespace std::chrono_literals;

constexpr auto Bound = 5s; // only reached when the cable hangs

// Copies the characters without a terminating zero, so "RING\r" is 5 bytes.
std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The cable is created with the names "/dev/vA" and "/dev/vB", which the two ends then report.
class VirtualCableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        serial::Status status;
        a = cable->openEnd(0, status);
        ASSERT_TRUE(a) << status.text;
        b = cable->openEnd(1, status);
        ASSERT_TRUE(b) << status.text;
    }

    // The byte count written is dropped; a timeout of -1 is the default.
    static serial::Status send(serial::Port& port, const std::string& text, int timeoutMs = -1) {
        std::size_t written = 0;
        const auto data = bytes(text);
        return port.write(data.data(), data.size(), written, timeoutMs);
    }

    // Reads 256-byte chunks until a read fails or returns nothing; the tests need a read with
    // nothing queued to return at once with got 0, or readAll would never end.
    static std::string readAll(serial::Port& port) {
        std::uint8_t buffer[256];
        std::size_t got = 0;
        std::string text;
        while (port.read(buffer, sizeof buffer, got) && got > 0)
            text.append(buffer, buffer + got);
        return text;
    }

    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create("/dev/vA", "/dev/vB");
    std::unique_ptr<serial::Port> a;
    std::unique_ptr<serial::Port> b;
};

// Two writes from a must reach b joined and in order, 3 + 2 = 5 bytes, while b's own write goes
// only to a.
TEST_F(VirtualCableTest, CarriesBytesBothWaysInOrder) {
    ASSERT_TRUE(send(*a, "AT\r"));
    ASSERT_TRUE(send(*a, "I\r"));
    ASSERT_TRUE(send(*b, "OK\r"));
    std::size_t queued = 0;
    ASSERT_TRUE(b->queuedInput(queued));
    EXPECT_EQ(queued, 5u);
    EXPECT_EQ(readAll(*b), "AT\rI\r");
    EXPECT_EQ(readAll(*a), "OK\r");
    EXPECT_EQ(a->name(), "/dev/vA");
    EXPECT_EQ(b->name(), "/dev/vB");
}

// A 4-byte buffer takes 4 of the 6 bytes, and the other 2 stay queued at end 1 for the next read.
TEST_F(VirtualCableTest, AReadTakesNoMoreThanItsCapacity) {
    ASSERT_TRUE(send(*a, "abcdef"));
    std::uint8_t buffer[4];
    std::size_t got = 0;
    ASSERT_TRUE(b->read(buffer, sizeof buffer, got));
    EXPECT_EQ(std::string(buffer, buffer + got), "abcd");
    EXPECT_EQ(cable->queued(1), 2u);
}

TEST_F(VirtualCableTest, AWaitingReaderWakesWhenBytesArrive) {
    auto waiter = std::async(std::launch::async, [&] { return b->waitForInput(-1); });
    // The 10 ms timeout shows the waiter is really blocked before the byte is sent.
    ASSERT_EQ(waiter.wait_for(10ms), std::future_status::timeout);
    ASSERT_TRUE(send(*a, "x"));
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiter.get(), WaitResult::Ready);
}

TEST_F(VirtualCableTest, AWaitWithNothingComingTimesOut) {
    EXPECT_EQ(b->waitForInput(5), WaitResult::Timeout);
}

// Closing b ends b's own wait with Closed; end a stays open.
TEST_F(VirtualCableTest, ClosingWakesAWaiterOnThatEndOnly) {
    auto waiter = std::async(std::launch::async, [&] { return b->waitForInput(-1); });
    ASSERT_EQ(waiter.wait_for(10ms), std::future_status::timeout);
    b->close();
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiter.get(), WaitResult::Closed);
    EXPECT_FALSE(b->isOpen());
    EXPECT_TRUE(a->isOpen());
}

// Like closing, an interrupt ends the wait with Closed, but the port stays open and the next wait
// behaves normally, here timing out after 1 ms.
TEST_F(VirtualCableTest, InterruptEndsOneWaitAndKeepsThePortOpen) {
    auto waiter = std::async(std::launch::async, [&] { return b->waitForInput(-1); });
    ASSERT_EQ(waiter.wait_for(10ms), std::future_status::timeout);
    b->interruptWait();
    ASSERT_EQ(waiter.wait_for(Bound), std::future_status::ready);
    EXPECT_EQ(waiter.get(), WaitResult::Closed);
    EXPECT_TRUE(b->isOpen());
    EXPECT_EQ(b->waitForInput(1), WaitResult::Timeout);

    b->interruptWait(); // with no wait running it ends the next one
    // The interrupt left pending is used by this wait, which returns Closed even though it could
    // wait up to a second.
    EXPECT_EQ(b->waitForInput(1000), WaitResult::Closed);
}

// Lines set for end 0 are what a itself reads; they do not cross to b, which still reads the
// default ModemLines.
TEST_F(VirtualCableTest, ModemLinesAreWhatTheTestSetsForEachEnd) {
    const serial::ModemLines lines{true, false, true, true};
    cable->setModemLines(0, lines);
    serial::ModemLines seen;
    ASSERT_TRUE(a->modemLines(seen));
    EXPECT_EQ(seen, lines);
    ASSERT_TRUE(b->modemLines(seen));
    EXPECT_EQ(seen, serial::ModemLines{});
}

// BREAK set by a is recorded on end 0 only and stays on until a turns it off.
TEST_F(VirtualCableTest, BreakIsHeldUntilReleased) {
    ASSERT_TRUE(a->setBreak(true));
    EXPECT_TRUE(cable->breakOn(0));
    EXPECT_FALSE(cable->breakOn(1));
    ASSERT_TRUE(a->setBreak(false));
    EXPECT_FALSE(cable->breakOn(0));
}

// A new end reports default settings; writes are recorded for the end that made them.
TEST_F(VirtualCableTest, RecordsTheSettingsEachEndWrote) {
    serial::LineSettings settings;
    ASSERT_TRUE(a->readSettings(settings));
    EXPECT_EQ(settings, serial::LineSettings{});
    settings.baudRate = 115200;
    settings.ctsOutputFlow = true;
    settings.dtrControl = serial::DtrControl::Disable;
    ASSERT_TRUE(a->writeSettings(settings));
    EXPECT_EQ(cable->settings(0), settings);
    EXPECT_EQ(cable->settings(1), serial::LineSettings{});

    // 1.5 stop bits is refused with EINVAL, and the recorded settings stay as they were before the
    // refused write.
    auto rejected = settings;
    rejected.stopBits = serial::StopBits::OneAndHalf;
    EXPECT_EQ(a->writeSettings(rejected).code, EINVAL);
    EXPECT_EQ(cable->settings(0), settings);
}

// inject puts bytes in end 1's input as though they came down the cable; takeWritten(1) returns
// what b wrote, and queued(0) being 0 afterwards shows that taking them removes them from a's
// input.
TEST_F(VirtualCableTest, InjectedBytesArriveAndWrittenOnesCanBeTakenOut) {
    cable->inject(1, bytes("RING\r"));
    EXPECT_EQ(cable->queued(1), 5u);
    EXPECT_EQ(readAll(*b), "RING\r");

    ASSERT_TRUE(send(*b, "ATA\r"));
    EXPECT_EQ(cable->takeWritten(1), bytes("ATA\r"));
    EXPECT_EQ(cable->queued(0), 0u);
}

// Purging input at b empties only end 1's queue; the 4 bytes waiting for a stay.
TEST_F(VirtualCableTest, PurgingInputDiscardsWhatWaitsAtThatEndOnly) {
    ASSERT_TRUE(send(*a, "to b"));
    ASSERT_TRUE(send(*b, "to a"));
    ASSERT_TRUE(b->purge(serial::PurgeInput));
    EXPECT_EQ(cable->queued(1), 0u);
    EXPECT_EQ(cable->queued(0), 4u);
}

TEST_F(VirtualCableTest, AnOpenEndCannotBeOpenedTwiceButAClosedOneReopens) {
    serial::Status status;
    // End 1 is still held by b, so it is refused with EBUSY, and index 2 is refused with EINVAL.
    EXPECT_FALSE(cable->openEnd(1, status));
    EXPECT_EQ(status.code, EBUSY);
    EXPECT_FALSE(cable->openEnd(2, status));
    EXPECT_EQ(status.code, EINVAL);

    // Bytes queued for end 1 before it closes are still there for the next opening.
    ASSERT_TRUE(send(*a, "hello"));
    b->close();
    auto again = cable->openEnd(1, status);
    ASSERT_TRUE(again) << status.text;
    EXPECT_EQ(readAll(*again), "hello");
    // The old port object stays closed: it must not take over the new opening.
    EXPECT_FALSE(b->isOpen());
    // Closing the old object a second time must leave the new opening open, and reads through the
    // old object fail with ECANCELED.
    b->close();
    EXPECT_TRUE(again->isOpen());
    std::size_t n = 0;
    std::uint8_t byte = 0;
    EXPECT_EQ(b->read(&byte, 1, n).code, ECANCELED);
}

// Destroying the port without calling close must still free end 1 for another open.
TEST_F(VirtualCableTest, DestroyingAPortReleasesItsEnd) {
    b.reset();
    EXPECT_FALSE(cable->isOpen(1));
    serial::Status status;
    EXPECT_TRUE(cable->openEnd(1, status));
}

// op selects the failure to inject, name becomes the test name, and run performs that one
// operation.
struct FailureCase {
    Operation op;
    const char* name;
    // Runs the operation on `port` and returns the errno it failed with (0 = success).
    std::function<int(serial::Port&)> run;
};

// Turns a Status into its errno so each case's lambda can return a plain int.
int codeOf(const serial::Status& status) {
    return status.code;
}

class InjectedFailure : public VirtualCableTest, public ::testing::WithParamInterface<FailureCase> {};

// Both ends get one queued byte, so Read and Wait can succeed when no failure is set; the failure
// is set only on end 0.
TEST_P(InjectedFailure, FailsTheOperationOnThatEndUntilCleared) {
    const auto& param = GetParam();
    cable->inject(0, bytes("q"));
    cable->inject(1, bytes("q"));
    cable->setFailure(0, param.op, EIO);
    EXPECT_EQ(param.run(*a), EIO);
    EXPECT_EQ(param.run(*b), 0) << "the other end is unaffected";
    cable->clearFailure(0, param.op);
    EXPECT_EQ(param.run(*a), 0);
}

INSTANTIATE_TEST_SUITE_P(
    EveryOperation, InjectedFailure,
    ::testing::Values(
        FailureCase{Operation::ReadSettings, "ReadSettings",
                    [](serial::Port& p) {
                        serial::LineSettings s;
                        return codeOf(p.readSettings(s));
                    }},
        FailureCase{Operation::WriteSettings, "WriteSettings",
                    [](serial::Port& p) { return codeOf(p.writeSettings(serial::LineSettings{})); }},
        FailureCase{Operation::SetQueueSizes, "SetQueueSizes",
                    [](serial::Port& p) { return codeOf(p.setQueueSizes(4096, 4096)); }},
        FailureCase{Operation::Wait, "Wait",
                    [](serial::Port& p) {
                        serial::Status failure;
                        const auto result = p.waitForInput(0, &failure);
                        // Ready maps to 0 and Failed to its errno; any other result maps to -1, so
                        // a timeout counts as neither success nor EIO.
                        return result == WaitResult::Ready ? 0 : (result == WaitResult::Failed ? failure.code : -1);
                    }},
        FailureCase{Operation::QueuedInput, "QueuedInput",
                    [](serial::Port& p) {
                        std::size_t n = 0;
                        return codeOf(p.queuedInput(n));
                    }},
        FailureCase{Operation::Read, "Read",
                    [](serial::Port& p) {
                        std::uint8_t byte = 0;
                        std::size_t n = 0;
                        // Capacity 0 takes nothing, so the injected byte stays for the following
                        // runs of the same case.
                        return codeOf(p.read(&byte, 0, n));
                    }},
        FailureCase{Operation::Write, "Write",
                    [](serial::Port& p) {
                        const std::uint8_t byte = 'w';
                        std::size_t n = 0;
                        return codeOf(p.write(&byte, 1, n, 0));
                    }},
        FailureCase{Operation::Purge, "Purge", [](serial::Port& p) { return codeOf(p.purge(serial::PurgeOutput)); }},
        FailureCase{Operation::Drain, "Drain", [](serial::Port& p) { return codeOf(p.drain()); }},
        FailureCase{Operation::ModemLines, "ModemLines",
                    [](serial::Port& p) {
                        serial::ModemLines l;
                        return codeOf(p.modemLines(l));
                    }},
        FailureCase{Operation::SetBreak, "SetBreak", [](serial::Port& p) { return codeOf(p.setBreak(false)); }}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The injected failure refuses only end 0, with the chosen errno, until it is cleared; with no
// names given to create(), end 0 is called "virtual0".
TEST(VirtualCableOpen, AnInjectedOpenFailureRefusesThatEnd) {
    auto cable = serial::VirtualCable::create();
    cable->setFailure(0, Operation::Open, ENOENT);
    serial::Status status;
    EXPECT_FALSE(cable->openEnd(0, status));
    EXPECT_EQ(status.code, ENOENT);
    EXPECT_TRUE(cable->openEnd(1, status));
    cable->clearFailure(0, Operation::Open);
    EXPECT_TRUE(cable->openEnd(0, status));
    EXPECT_EQ(cable->name(0), "virtual0");
}

// Names map to single cable ends, from more than one cable; the list must follow natural order,
// digits compared as numbers, so ttyV2 comes before ttyV9 and ttyV10, not after ttyV10 as in plain
// text order.
TEST(VirtualPortProvider, OpensCableEndsByNameAndListsThemNaturally) {
    auto first = serial::VirtualCable::create();
    auto second = serial::VirtualCable::create();
    serial::VirtualPortProvider provider;
    provider.add("/dev/ttyV10", first, 0);
    provider.add("/dev/ttyV2", second, 1);
    provider.add("/dev/ttyV9", first, 1);
    EXPECT_EQ(provider.list(), (std::vector<std::string>{"/dev/ttyV2", "/dev/ttyV9", "/dev/ttyV10"}));

    serial::Status status;
    auto port = provider.open("/dev/ttyV2", status);
    ASSERT_TRUE(port) << status.text;
    EXPECT_EQ(port->name(), "/dev/ttyV2");
    EXPECT_TRUE(second->isOpen(1));
    // The end behind the name is already open, giving EBUSY; a name never added gives ENOENT.
    EXPECT_FALSE(provider.open("/dev/ttyV2", status));
    EXPECT_EQ(status.code, EBUSY);
    EXPECT_FALSE(provider.open("/dev/ttyV3", status));
    EXPECT_EQ(status.code, ENOENT);
}

} // namespace
