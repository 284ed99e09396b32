// The port session on a virtual cable, with no window: where received bytes go, the
// subscriptions' life, the write, opening and releasing, the setting sequence and the baud switch.
#include "terminal/Session.h"

#include "terminal/BaudSwitch.h"

#include "serial/VirtualCable.h"
#include "terminal/ReaderTap.h"

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

using terminal::ReceiveMode;
using terminal::Session;
using terminal::Subscription;
using Bytes = std::vector<std::uint8_t>;

// Turns text into the byte vector used both to feed the cable and to compare what was written;
// each char is taken as one byte.
Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Counts the chunks the reader thread has read, so a test knows bytes are queued and not yet
// delivered without turning the event loop.
class CountingTap : public terminal::ReaderTap {
  public:
    // Only read() does anything: it adds each chunk's size, so a test can tell that bytes reached
    // the reader before any delivery runs.
    void attached() override {}
    void read(std::uint64_t, const std::uint8_t*, std::size_t size) override { readBytes += size; }
    void delivering(std::uint64_t) override {}
    // Atomic because the reader thread adds to it while the test thread polls it in
    // readWithoutDelivery.
    std::atomic<std::size_t> readBytes{0};
};

// Each test gets a fresh cable and port provider, so failures, write limits and modem lines set on
// the cable never carry over from one test to the next.
class SessionTest : public ::testing::Test {
  protected:
    // Registers the name "virtual0" for end 0 of the cable; every cable call in these tests
    // (inject, takeWritten, setFailure, isOpen) uses that same end 0.
    void SetUp() override { ports.add("virtual0", cable, 0); }

    // The write time-out defaults to 2000 ms; tests that need a write to give up quickly, or to
    // wait a long time, pass their own. Every report the session makes is kept in reports, so a
    // test can check that nothing was reported.
    Session makeSession(int writeTimeoutMs = 2000) {
        return Session(ports, writeTimeoutMs, &gui, [this](const QString& text) { reports.push_back(text); });
    }
    // Opens the port, prepares it and checks that the queue sizes were set, the port was purged
    // and the reader runs. Most tests need this state before bytes can flow in either direction.
    void openAndRead(Session& session) {
        ASSERT_TRUE(session.open("virtual0"));
        const Session::Preparation prepared = session.prepareOpenedPort();
        ASSERT_TRUE(prepared.queueSizesSet && prepared.purged);
        ASSERT_TRUE(session.readerRunning());
    }
    // Bytes from the far end, read by the reader but not delivered yet.
    void readWithoutDelivery(Session& session, std::string_view text) {
        // The tap lives only as long as this helper: the Subscription handle detaches it when the
        // helper returns, so later chunks are not counted.
        auto tap = std::make_shared<CountingTap>();
        Subscription attached = session.attachTap(tap);
        cable->inject(0, bytes(text));
        // Waits without turning the event loop, where the delivery would run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Spins with yield instead of QTest::qWaitFor, because qWaitFor turns the event loop and
        // the delivery would run there. The loop stops at the five-second deadline, and the ASSERT
        // below then fails if fewer bytes were read.
        while (tap->readBytes < text.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(tap->readBytes, text.size());
    }

    // Created anew for each test; SetUp registers it under "virtual0" before any session exists.
    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    serial::VirtualPortProvider ports;
    // Passed to the session's constructor as the GUI object.
    QObject gui;
    std::vector<QString> reports;
};

// Collects every delivery as tag, colon, data and a space, so the order of receivers and chunks
// can be checked as one string; for example into("screen") given "a" adds "screen:a ".
struct Log {
    std::string text;
    Session::Receiver into(std::string tag) {
        // Captures this, so the Log must outlive every receiver made from it; each test keeps its
        // Log and its subscriptions in the same scope.
        return [this, tag](const std::uint8_t* data, std::size_t count) {
            text += tag + ":" + std::string(reinterpret_cast<const char*>(data), count) + " ";
        };
    }
};

TEST_F(SessionTest, ChunksGoToTheReceiversOfTheModeOnInSubscriptionOrder) {
    Session session = makeSession();
    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    // The same "screen" tag under ScriptLog lets the ScriptLog case show that both of its
    // receivers get the chunk, in the order they subscribed.
    Subscription scriptScreen = session.subscribe(ReceiveMode::ScriptLog, log.into("screen"));
    Subscription scriptLog = session.subscribe(ReceiveMode::ScriptLog, log.into("log"));
    Subscription files = session.subscribe(ReceiveMode::FileTransfer, log.into("files"));

    // Programming and Test have no subscribers here, so a chunk dispatched in those modes reaches
    // nobody and the log stays empty.
    const struct {
        ReceiveMode mode;
        const char* expected;
    } cases[] = {
        {ReceiveMode::Terminal, "screen:a "},
        {ReceiveMode::ScriptLog, "screen:a log:a "},
        {ReceiveMode::FileTransfer, "files:a "},
        {ReceiveMode::Programming, ""},
        {ReceiveMode::Test, ""},
    };
    std::uint64_t delivered = 0;
    for (const auto& c : cases) {
        log.text.clear();
        session.setMode(c.mode);
        session.dispatch(reinterpret_cast<const std::uint8_t*>("a"), 1);
        EXPECT_EQ(log.text, c.expected) << int(c.mode);
        // receivedBytes grows by one for each one-byte dispatch, including those that no receiver
        // took.
        EXPECT_EQ(session.receivedBytes(), ++delivered) << "every delivery counts, received or not";
    }
}

TEST_F(SessionTest, BytesReadFromThePortArriveThroughTheReaderAndAModeChangeKeepsTheirOrder) {
    Session session = makeSession();
    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    Subscription files = session.subscribe(ReceiveMode::FileTransfer, log.into("files"));
    openAndRead(session);

    cable->inject(0, bytes("ATI"));
    // qWaitFor turns the event loop, which lets the reader's delivery run; the count reaching 3
    // means "ATI" was handed over.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.receivedBytes() == 3; }, 5000));
    EXPECT_EQ(log.text, "screen:ATI ");
    EXPECT_EQ(session.replies(), 1u) << "one hand-over, one reply";

    // Read under the terminal tab, delivered when the file tab is chosen: still the terminal's.
    log.text.clear();
    ASSERT_NO_FATAL_FAILURE(readWithoutDelivery(session, "OK"));
    // The test expects enterMode to hand over the chunk still pending under Terminal before it
    // changes the mode, so "OK" ends up with the screen receiver and not with the file receiver.
    session.enterMode(ReceiveMode::FileTransfer);
    EXPECT_EQ(log.text, "screen:OK ");
    cable->inject(0, bytes("DTDT"));
    // The total is 3 for ATI, 2 for OK and 4 for DTDT, which makes 9.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.receivedBytes() == 9; }, 5000));
    EXPECT_EQ(log.text, "screen:OK files:DTDT ");
}

TEST_F(SessionTest, ASubscriptionEndsWithItsHandleEvenInTheMiddleOfADelivery) {
    Session session = makeSession();
    Log log;
    Subscription second;
    Subscription first = session.subscribe(ReceiveMode::Terminal, [&](const std::uint8_t* data, std::size_t count) {
        log.into("first")(data, count);
        // The first receiver resets the second handle while the dispatch is still going on, which
        // is the case this test is about.
        second.reset(); // a receiver that ends another one's subscription
    });
    second = session.subscribe(ReceiveMode::Terminal, log.into("second"));
    session.dispatch(reinterpret_cast<const std::uint8_t*>("x"), 1);
    EXPECT_EQ(log.text, "first:x ") << "the ended subscription gets nothing, not even this chunk";

    first.reset();
    Subscription moved = session.subscribe(ReceiveMode::Terminal, log.into("moved"));
    // After the move, only holder keeps the subscription; the moved-from handle going out of scope
    // must not end it.
    Subscription holder = std::move(moved);
    log.text.clear();
    session.dispatch(reinterpret_cast<const std::uint8_t*>("y"), 1);
    EXPECT_EQ(log.text, "moved:y ") << "a moved handle keeps its subscription";
}

TEST_F(SessionTest, SubscriptionsMayOutliveTheSession) {
    Subscription kept;
    Subscription tapped;
    bool called = false;
    auto tap = std::make_shared<CountingTap>();
    {
        Session session = makeSession();
        // No receiver, only an entered action. It must not run when the session is destroyed, and
        // it must not run when the handle is reset afterwards.
        kept = session.subscribe(ReceiveMode::Terminal, {}, [&] { called = true; });
        tapped = session.attachTap(tap);
        openAndRead(session);
    }
    // A count of 1 means only this test still holds the tap once the session, and the reader it
    // opened, are gone.
    EXPECT_EQ(tap.use_count(), 1) << "the session and its reader let go of the tap";
    // Ending them after the session went touches nothing of it (ASan would tell).
    kept.reset();
    tapped.reset();
    EXPECT_FALSE(called);
}

TEST_F(SessionTest, ChoosingATabRunsTheEnteredActionsOfThatModeOnly) {
    Session session = makeSession();
    std::string entered;
    Subscription a = session.subscribe(ReceiveMode::FileTransfer, {}, [&] { entered += "quick-panel "; });
    Subscription b = session.subscribe(ReceiveMode::FileTransfer, {}, [&] { entered += "files "; });
    Subscription c = session.subscribe(ReceiveMode::Programming, {}, [&] { entered += "loader "; });

    // Both FileTransfer actions run in the order they subscribed; the Programming action does not
    // run.
    session.enterMode(ReceiveMode::FileTransfer);
    EXPECT_EQ(entered, "quick-panel files ");
    EXPECT_EQ(session.mode(), ReceiveMode::FileTransfer);

    entered.clear();
    // setMode changes the mode without running any entered actions; only enterMode runs them.
    session.setMode(ReceiveMode::Programming); // a script's own switch is no tab change
    EXPECT_EQ(entered, "");
    session.enterMode(ReceiveMode::Programming);
    EXPECT_EQ(entered, "loader ");
}

TEST_F(SessionTest, WritesReachTheFarEndAndAreCounted) {
    Session session = makeSession();
    // With no port open the write fails and nothing is counted.
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3)) << "no port";
    EXPECT_EQ(session.sentBytes(), 0u);

    openAndRead(session);
    EXPECT_TRUE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3));
    EXPECT_EQ(cable->takeWritten(0), bytes("AT\r"));
    EXPECT_EQ(session.sentBytes(), 3u);

    // Makes every later write on end 0 fail with EIO, so the third write fails and the count stays
    // at 3.
    cable->setFailure(0, serial::Operation::Write, EIO);
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3));
    EXPECT_EQ(session.sentBytes(), 3u) << "only what the port took counts";
}

TEST_F(SessionTest, AWriteTheLineNeverTakesEndsAfterTheTimeOut) {
    Session session = makeSession(50);
    openAndRead(session);
    // Fifty milliseconds of time-out with a four-byte limit: the first four of the sixteen bytes
    // go out, the rest never can, so writePort returns false and only the four are counted.
    cable->setWriteLimit(4); // the far end reads nothing: four bytes fill the line
    const std::string text(16, 'x');
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(session.sentBytes(), 4u);
}

TEST_F(SessionTest, OpeningFailsWithTheSystemsReasonAndReleasingDeliversWhatWasRead) {
    Session session = makeSession();
    EXPECT_FALSE(session.open("nowhere"));
    EXPECT_FALSE(session.openFailure().isEmpty());
    // The expectation is that the reason given by the system starts with '('; on failure the
    // message is streamed as well.
    EXPECT_TRUE(session.openFailure().startsWith('(')) << session.openFailure().toStdString();
    EXPECT_FALSE(session.isOpen());

    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    openAndRead(session);
    EXPECT_TRUE(cable->isOpen(0));
    ASSERT_NO_FATAL_FAILURE(readWithoutDelivery(session, "RING"));
    // The test expects release to deliver the chunk the reader already read before the port goes
    // away.
    session.release();
    EXPECT_EQ(log.text, "screen:RING ") << "read before the release, shown after it";
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(session.readerRunning());
    EXPECT_FALSE(cable->isOpen(0));
    EXPECT_TRUE(session.open("virtual0")) << "the end is free again";
}

TEST_F(SessionTest, AtTheProgramsEndNothingMoreIsDelivered) {
    Session session = makeSession();
    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    openAndRead(session);
    ASSERT_NO_FATAL_FAILURE(readWithoutDelivery(session, "RING"));
    // Unlike release, shutDown drops the pending chunk, so no receiver sees it.
    session.shutDown();
    EXPECT_EQ(log.text, "");
    EXPECT_FALSE(cable->isOpen(0));
    // Not even by a turn the reader had posted before the end.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(log.text, "");
    EXPECT_EQ(session.receivedBytes(), 0u);
}

TEST_F(SessionTest, SettingsAreReadChangedAndWrittenOrTheFailureSaysWhichStep) {
    Session session = makeSession();
    const auto toOdd = [](serial::LineSettings& s) { s.parity = serial::Parity::Odd; };
    // Without a port even the first step, reading the settings, fails.
    EXPECT_EQ(session.changeSettings(toOdd).outcome, Session::SettingChange::Outcome::ReadFailed) << "no port";

    openAndRead(session);
    // A SettingChange tests true on success, and the cable then holds the odd parity.
    EXPECT_TRUE(session.changeSettings(toOdd));
    EXPECT_EQ(cable->settings(0).parity, serial::Parity::Odd);
    ASSERT_TRUE(session.settings());
    EXPECT_EQ(session.settings()->parity, serial::Parity::Odd);

    cable->setFailure(0, serial::Operation::WriteSettings, EIO);
    const Session::SettingChange refused = session.changeSettings(toOdd);
    EXPECT_EQ(refused.outcome, Session::SettingChange::Outcome::WriteFailed);
    // The reason carries the system's text for the failing errno.
    EXPECT_EQ(refused.reason, std::strerror(EIO));

    cable->setFailure(0, serial::Operation::ReadSettings, EIO);
    EXPECT_EQ(session.changeSettings(toOdd).outcome, Session::SettingChange::Outcome::ReadFailed);
    // Once reading the settings fails, settings() is empty.
    EXPECT_FALSE(session.settings());
}

TEST_F(SessionTest, ModemLinesAreKeptForTheOtherThreads) {
    Session session = makeSession();
    EXPECT_FALSE(session.pollModemLines()) << "no port";
    openAndRead(session);
    serial::ModemLines lines;
    lines.cts = true;
    lines.dcd = true;
    cable->setModemLines(0, lines);
    // The lines are read once by pollModemLines and kept; ctsOn, dcdOn and ctsFlag then answer
    // from what was kept until the next poll.
    ASSERT_TRUE(session.pollModemLines());
    EXPECT_TRUE(session.ctsOn());
    EXPECT_TRUE(session.dcdOn());
    EXPECT_TRUE(session.ctsFlag());
    cable->setModemLines(0, serial::ModemLines{});
    ASSERT_TRUE(session.pollModemLines());
    EXPECT_FALSE(session.ctsOn());
    EXPECT_FALSE(session.dcdOn());
}

TEST_F(SessionTest, TheBaudSwitchTellsTheModemFirstAndMovesThePortWhenItEnds) {
    Session session = makeSession();
    terminal::BaudSwitch baudSwitch(session);
    openAndRead(session);
    ASSERT_TRUE(session.changeSettings([](serial::LineSettings& s) { s.baudRate = 115200; }));
    // Tells the switch that the port now runs at 115200.
    baudSwitch.noteSpeed(115200);

    // No command while CTS is off. The poll below is needed because the switch only sees CTS
    // through the session's kept lines.
    EXPECT_FALSE(baudSwitch.begin("115200")) << "CTS off: the modem cannot hear it";
    serial::ModemLines lines;
    lines.cts = true;
    cable->setModemLines(0, lines);
    ASSERT_TRUE(session.pollModemLines());

    EXPECT_FALSE(baudSwitch.begin("9600")) << "the list already shows the speed to go to";
    // Given "115200" while the port runs at 115200, the switch returns the command for 9600, and
    // the port stays at 115200 until finish.
    EXPECT_EQ(baudSwitch.begin("115200"), std::optional<std::string>("AT+IPR=9600"));
    EXPECT_TRUE(baudSwitch.pending());
    EXPECT_FALSE(baudSwitch.atHighSpeed());
    EXPECT_EQ(cable->settings(0).baudRate, 115200u) << "the port waits for the modem's answer";

    EXPECT_TRUE(baudSwitch.finish());
    EXPECT_FALSE(baudSwitch.pending());
    EXPECT_EQ(cable->settings(0).baudRate, 9600u);

    // Back at 9600, the same call returns the command for 115200. Since finish cannot write the
    // settings this time, its outcome is WriteFailed, and the switch is no longer pending.
    EXPECT_EQ(baudSwitch.begin("9600"), std::optional<std::string>("AT+IPR=115200"));
    cable->setFailure(0, serial::Operation::WriteSettings, EIO);
    EXPECT_EQ(baudSwitch.finish().outcome, Session::SettingChange::Outcome::WriteFailed);
    EXPECT_FALSE(baudSwitch.pending());
}

} // namespace

namespace {

// Writes as the XMODEM answer does: on the reader thread, for every chunk read.
class WritingTap : public terminal::ReaderTap {
  public:
    // The write callback may be null, as in the test where a tap only counts its reads.
    explicit WritingTap(std::function<void()> write) : write_(std::move(write)) {}
    void attached() override {}
    void read(std::uint64_t sequence, const std::uint8_t*, std::size_t) override {
        // Zero marks "not seen yet", so this keeps only the first sequence; the test that starts
        // the reader after attaching expects the first sequence to be 1.
        if (firstSequence == 0)
            firstSequence = sequence;
        if (write_)
            write_();
        // Counted after the write, so when reads reaches n, n answers have been written.
        ++reads;
    }
    void delivering(std::uint64_t) override {}
    // Atomics, because the reader thread writes them while the test thread polls them.
    std::atomic<std::uint64_t> firstSequence{0};
    std::atomic<int> reads{0};

  private:
    std::function<void()> write_;
};

// A block of `size` bytes that says who wrote it and which one it is.
Bytes block(std::uint8_t writer, std::uint32_t index, std::size_t size) {
    Bytes b(size, writer);
    b[1] = static_cast<std::uint8_t>(index);
    b[2] = static_cast<std::uint8_t>(index >> 8);
    return b;
}

} // namespace

TEST_F(SessionTest, BlocksOfSeveralWritersAtOnceArriveWholeAndInTheirOwnOrder) {
    Session session = makeSession(5000);
    openAndRead(session);
    // Seven bytes per partial write: a 132-byte block takes 19 of them (18 full writes make 126
    // bytes, plus 6), so any interleaving of writers would show up inside a block.
    cable->setWriteLimit(7); // every block needs several partial writes
    std::atomic<bool> draining{true};
    Bytes line;
    // Keeps emptying end 0 so the line never stays full; line is touched only by this thread until
    // the join below.
    std::thread drain([&] {
        while (draining) {
            Bytes got = cable->takeWritten(0);
            line.insert(line.end(), got.begin(), got.end());
            std::this_thread::yield();
        }
    });

    // The window, the array test's thread and the reader thread (the XMODEM answer) write at once.
    struct Writer {
        std::uint8_t id;
        std::size_t size;
    };
    const Writer writers[] = {{'W', 132}, {'T', 256}, {'R', 133}};
    constexpr std::uint32_t Blocks = 60;
    std::atomic<std::uint32_t> readerIndex{0};
    // Runs on the reader thread for each chunk read, writing straight through the connection
    // rather than through writePort.
    auto tap = std::make_shared<WritingTap>([&] {
        const std::uint32_t i = readerIndex++;
        const Bytes b = block('R', i, 133);
        session.connection().write(b.data(), b.size());
    });
    Subscription attached = session.attachTap(tap);
    std::thread testThread([&] {
        for (std::uint32_t i = 0; i < Blocks; ++i) {
            const Bytes b = block('T', i, 256);
            EXPECT_TRUE(session.writePort(b.data(), b.size()));
        }
    });
    for (std::uint32_t i = 0; i < Blocks; ++i) {
        // Several of these bytes can be read as one chunk, so the reader may answer fewer than 60
        // times. That is why the wait below and the final check compare against readerIndex, not
        // Blocks.
        cable->inject(0, bytes("\x06")); // the reader reads it and answers with a block
        const Bytes b = block('W', i, 132);
        EXPECT_TRUE(session.writePort(b.data(), b.size()));
    }
    testThread.join();
    // Waits until every chunk read so far has its answer written: each read takes an index and
    // then bumps reads.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tap->reads >= 1 && readerIndex == std::uint32_t(tap->reads); }, 5000));
    // Releases only after the last answer is written, so the parser below sees every block.
    session.release(); // the last answer is on the line before the port closes
    draining = false;
    drain.join();
    Bytes rest = cable->takeWritten(0);
    line.insert(line.end(), rest.begin(), rest.end());

    std::map<std::uint8_t, std::uint32_t> next;
    std::size_t at = 0;
    // Walks the collected bytes block by block. The first byte names the writer, that writer's
    // size gives the block's length, and the writer's own counter gives the index it must carry. A
    // block from another writer inside it, a short tail or an index out of order all fail here.
    while (at < line.size()) {
        const std::uint8_t id = line[at];
        const auto writer =
            std::find_if(std::begin(writers), std::end(writers), [&](const Writer& w) { return w.id == id; });
        ASSERT_NE(writer, std::end(writers)) << "a block starts with another's byte at " << at;
        ASSERT_LE(at + writer->size, line.size()) << "a block cut short at " << at;
        const Bytes expected = block(id, next[id]++, writer->size);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), line.begin() + std::ptrdiff_t(at)))
            << "block " << next[id] - 1 << " of '" << char(id) << "' split or out of order at " << at;
        at += writer->size;
    }
    EXPECT_EQ(next['W'], Blocks);
    EXPECT_EQ(next['T'], Blocks);
    EXPECT_EQ(next['R'], readerIndex.load());
}

TEST_F(SessionTest, TheReaderStartsAndStopsAHundredTimesOnOneOpenPortAndDeliversEveryByte) {
    Session session = makeSession();
    std::string seen;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, [&](const std::uint8_t* data, std::size_t count) {
        seen.append(reinterpret_cast<const char*>(data), count);
    });
    openAndRead(session);
    std::string sent;
    for (int i = 0; i < 100; ++i) {
        const std::string text = std::to_string(i) + ";";
        sent += text;
        cable->inject(0, bytes(text));
        // Waits until everything sent in this round has been delivered before stopping, so every
        // byte sent must arrive across the restarts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == sent.size(); }, 5000)) << "round " << i;
        // A stop that finds the reader outside its wait must not leave the next one an interrupt.
        session.stopReader();
        // The second stop finds the reader already stopped; the restart after it must still wait
        // normally and deliver the next round.
        session.stopReader();
        ASSERT_FALSE(session.readerRunning());
        session.startReader();
    }
    EXPECT_EQ(seen, sent);
}

TEST_F(SessionTest, StoppingTheReaderDoesNotWaitForAnAnswerTheModemHoldsOffWithCts) {
    // Thirty seconds of write time-out, so a stop that waited for the blocked write would be far
    // slower than the 100 ms allowed below.
    Session session = makeSession(30000);
    openAndRead(session);
    ASSERT_TRUE(session.changeSettings([](serial::LineSettings& s) {
        s.ctsOutputFlow = true;
        s.rtsControl = serial::RtsControl::Handshake;
    }));
    // With CTS handshaking on and all modem lines off, the reader's answer cannot leave the port.
    cable->setModemLines(0, {}); // CTS off: nothing may go out
    auto tap = std::make_shared<WritingTap>([&] {
        const Bytes b = block('R', 0, 133);
        session.connection().write(b.data(), b.size());
    });
    Subscription attached = session.attachTap(tap);
    cable->inject(0, bytes("\x06"));
    // A non-zero first sequence means the tap has been called on the reader thread, which then
    // goes on to its blocked write.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tap->firstSequence != 0; }, 5000));
    const auto start = std::chrono::steady_clock::now();
    session.stopReader();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    session.startReader();
    EXPECT_TRUE(session.readerRunning());
}

TEST_F(SessionTest, ATapAttachedBeforeTheReaderStartsSeesItsFirstChunk) {
    Session session = makeSession();
    auto tap = std::make_shared<WritingTap>(nullptr);
    Subscription attached = session.attachTap(tap);
    ASSERT_TRUE(session.open("virtual0"));
    // This byte is queued before startReader; the tap must still see it as the reader's first
    // chunk, with sequence 1.
    cable->inject(0, bytes("\x06")); // queued before the reader exists
    session.startReader();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tap->reads == 1; }, 5000));
    EXPECT_EQ(tap->firstSequence, 1u);
}

TEST_F(SessionTest, WhileAPartHoldsTheExchangeOthersAreRefusedAndTheModeStays) {
    Session session = makeSession();
    openAndRead(session);
    ASSERT_TRUE(session.enterMode(ReceiveMode::Programming));
    using Result = terminal::Connection::WriteResult;
    terminal::Connection& connection = session.connection();
    {
        // The claim holds the exchange for Programming until this handle leaves the block.
        Subscription claim = connection.claim(ReceiveMode::Programming);
        ASSERT_TRUE(claim);
        EXPECT_FALSE(connection.claim(ReceiveMode::FileTransfer)) << "one holder at a time";
        const Bytes key = bytes("A");
        const std::uint64_t counted = connection.sentCount();
        // While the claim is held, a write with no mode or with another mode is refused, and
        // sentCount does not change.
        EXPECT_EQ(connection.write(key.data(), key.size()), Result::Refused);
        EXPECT_EQ(connection.write(key.data(), key.size(), ReceiveMode::FileTransfer), Result::Refused);
        EXPECT_EQ(connection.sentCount(), counted) << "a refused write is not counted";
        EXPECT_EQ(connection.write(key.data(), key.size(), ReceiveMode::Programming), Result::Written);
        // Both setMode and enterMode are refused while the claim is held, so the mode stays at
        // Programming.
        EXPECT_FALSE(session.setMode(ReceiveMode::Terminal)) << "a script that ends keeps the upload's mode";
        EXPECT_FALSE(session.enterMode(ReceiveMode::Test));
        EXPECT_EQ(session.mode(), ReceiveMode::Programming);
    }
    EXPECT_EQ(cable->takeWritten(0), bytes("A"));
    // The claim ended with its handle at the end of the block, so ordinary writes and mode changes
    // work again.
    EXPECT_TRUE(session.writePort(reinterpret_cast<const std::uint8_t*>("B"), 1)) << "released with its handle";
    EXPECT_TRUE(session.setMode(ReceiveMode::Terminal));
}

TEST_F(SessionTest, APortThatDoesNotOpenLeavesTheOneInUseOpen) {
    Session session = makeSession();
    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    openAndRead(session);
    // A failed open of another name leaves the open port, its reader, its writes and its
    // deliveries as they were.
    EXPECT_FALSE(session.open("nowhere"));
    ASSERT_TRUE(session.isOpen());
    EXPECT_TRUE(session.readerRunning());
    EXPECT_TRUE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3));
    EXPECT_EQ(cable->takeWritten(0), bytes("AT\r"));
    cable->inject(0, bytes("OK"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.text == "screen:OK "; }, 5000));

    // The same port again: it is let go first, since it cannot be opened twice.
    EXPECT_TRUE(session.open("virtual0"));
    EXPECT_TRUE(session.isOpen());
}

TEST_F(SessionTest, ADeviceThatVanishesIsReportedOnceAndReleased) {
    Session session = makeSession();
    std::vector<QString> lost;
    // Checks inside the callback that the port was released before the message was sent.
    session.onDeviceLost([&](const QString& message) {
        lost.push_back(message);
        EXPECT_FALSE(session.isOpen()) << "released before the message";
    });
    openAndRead(session);
    cable->setFailure(0, serial::Operation::Wait, EIO);
    // The injected byte wakes the reader, whose wait then fails with EIO.
    cable->inject(0, bytes("x")); // wakes the reader's wait
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.empty(); }, 5000));
    // One more turn of the event loop, so that a second report would arrive before the count is
    // checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(lost.size(), 1u);
    // A fixed text followed by the errno number. It arrives only through onDeviceLost and not
    // through the report callback, so reports stays empty.
    EXPECT_EQ(lost[0], QString::fromUtf8("Ошибка потока при чтении из COM порта №") + QString::number(EIO));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(session.readerRunning());
    EXPECT_FALSE(cable->isOpen(0));
}
