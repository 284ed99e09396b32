// The port session on a virtual cable, with no window: where received bytes go, the
// subscriptions' life, the write, opening and releasing, the setting sequence and the baud switch.
#include "terminal/Session.h"

#include "serial/VirtualCable.h"
#include "terminal/ReaderTap.h"

#include <QObject>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using terminal::ReceiveMode;
using terminal::Session;
using terminal::Subscription;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Counts the chunks the reader thread has read, so a test knows bytes are queued and not yet
// delivered without turning the event loop.
class CountingTap : public terminal::ReaderTap {
  public:
    void attached() override {}
    void read(std::uint64_t, const std::uint8_t*, std::size_t size) override { readBytes += size; }
    void delivering(std::uint64_t) override {}
    std::atomic<std::size_t> readBytes{0};
};

class SessionTest : public ::testing::Test {
  protected:
    void SetUp() override { ports.add("virtual0", cable, 0); }

    Session makeSession(int writeTimeoutMs = 2000) {
        return Session(ports, writeTimeoutMs, &gui, [this](const QString& text) { reports.push_back(text); });
    }
    void openAndRead(Session& session) {
        ASSERT_TRUE(session.open("virtual0"));
        const Session::Preparation prepared = session.prepareOpenedPort();
        ASSERT_TRUE(prepared.queueSizesSet && prepared.purged);
        ASSERT_TRUE(session.readerRunning());
    }
    // Bytes from the far end, read by the reader but not delivered yet.
    void readWithoutDelivery(Session& session, std::string_view text) {
        auto tap = std::make_shared<CountingTap>();
        Subscription attached = session.attachTap(tap);
        cable->inject(0, bytes(text));
        // Waits without turning the event loop, where the delivery would run.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (tap->readBytes < text.size() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        ASSERT_EQ(tap->readBytes, text.size());
    }

    std::shared_ptr<serial::VirtualCable> cable = serial::VirtualCable::create();
    serial::VirtualPortProvider ports;
    QObject gui;
    std::vector<QString> reports;
};

struct Log {
    std::string text;
    Session::Receiver into(std::string tag) {
        return [this, tag](const std::uint8_t* data, std::size_t count) {
            text += tag + ":" + std::string(reinterpret_cast<const char*>(data), count) + " ";
        };
    }
};

TEST_F(SessionTest, ChunksGoToTheReceiversOfTheModeOnInSubscriptionOrder) {
    Session session = makeSession();
    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    Subscription scriptScreen = session.subscribe(ReceiveMode::ScriptLog, log.into("screen"));
    Subscription scriptLog = session.subscribe(ReceiveMode::ScriptLog, log.into("log"));
    Subscription files = session.subscribe(ReceiveMode::FileTransfer, log.into("files"));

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
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.receivedBytes() == 3; }, 5000));
    EXPECT_EQ(log.text, "screen:ATI ");
    EXPECT_TRUE(session.replyReceived());

    // Read under the terminal tab, delivered when the file tab is chosen: still the terminal's.
    log.text.clear();
    ASSERT_NO_FATAL_FAILURE(readWithoutDelivery(session, "OK"));
    session.enterMode(ReceiveMode::FileTransfer);
    EXPECT_EQ(log.text, "screen:OK ");
    cable->inject(0, bytes("DTDT"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return session.receivedBytes() == 9; }, 5000));
    EXPECT_EQ(log.text, "screen:OK files:DTDT ");
}

TEST_F(SessionTest, ASubscriptionEndsWithItsHandleEvenInTheMiddleOfADelivery) {
    Session session = makeSession();
    Log log;
    Subscription second;
    Subscription first = session.subscribe(ReceiveMode::Terminal, [&](const std::uint8_t* data, std::size_t count) {
        log.into("first")(data, count);
        second.reset(); // a receiver that ends another one's subscription
    });
    second = session.subscribe(ReceiveMode::Terminal, log.into("second"));
    session.dispatch(reinterpret_cast<const std::uint8_t*>("x"), 1);
    EXPECT_EQ(log.text, "first:x ") << "the ended subscription gets nothing, not even this chunk";

    first.reset();
    Subscription moved = session.subscribe(ReceiveMode::Terminal, log.into("moved"));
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
        kept = session.subscribe(ReceiveMode::Terminal, {}, [&] { called = true; });
        tapped = session.attachTap(tap);
        openAndRead(session);
    }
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

    session.enterMode(ReceiveMode::FileTransfer);
    EXPECT_EQ(entered, "quick-panel files ");
    EXPECT_EQ(session.mode(), ReceiveMode::FileTransfer);

    entered.clear();
    session.setMode(ReceiveMode::Programming); // a script's own switch is no tab change
    EXPECT_EQ(entered, "");
    session.enterMode(ReceiveMode::Programming);
    EXPECT_EQ(entered, "loader ");
}

TEST_F(SessionTest, WritesReachTheFarEndAndAreCounted) {
    Session session = makeSession();
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3)) << "no port";
    EXPECT_EQ(session.sentBytes(), 0u);

    openAndRead(session);
    EXPECT_TRUE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3));
    EXPECT_EQ(cable->takeWritten(0), bytes("AT\r"));
    EXPECT_EQ(session.sentBytes(), 3u);

    cable->setFailure(0, serial::Operation::Write, EIO);
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>("AT\r"), 3));
    EXPECT_EQ(session.sentBytes(), 3u) << "only what the port took counts";
}

TEST_F(SessionTest, AWriteTheLineNeverTakesEndsAfterTheTimeOut) {
    Session session = makeSession(50);
    openAndRead(session);
    cable->setWriteLimit(4); // the far end reads nothing: four bytes fill the line
    const std::string text(16, 'x');
    EXPECT_FALSE(session.writePort(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    EXPECT_EQ(session.sentBytes(), 4u);
}

TEST_F(SessionTest, OpeningFailsWithTheSystemsReasonAndReleasingDeliversWhatWasRead) {
    Session session = makeSession();
    EXPECT_FALSE(session.open("nowhere"));
    EXPECT_FALSE(session.openFailure().isEmpty());
    EXPECT_TRUE(session.openFailure().startsWith('(')) << session.openFailure().toStdString();
    EXPECT_FALSE(session.isOpen());

    Log log;
    Subscription screen = session.subscribe(ReceiveMode::Terminal, log.into("screen"));
    openAndRead(session);
    EXPECT_TRUE(cable->isOpen(0));
    ASSERT_NO_FATAL_FAILURE(readWithoutDelivery(session, "RING"));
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
    session.shutDown();
    EXPECT_EQ(log.text, "");
    EXPECT_FALSE(cable->isOpen(0));
}

TEST_F(SessionTest, SettingsAreReadChangedAndWrittenOrTheFailureSaysWhichStep) {
    Session session = makeSession();
    const auto toOdd = [](serial::LineSettings& s) { s.parity = serial::Parity::Odd; };
    EXPECT_EQ(session.changeSettings(toOdd).outcome, Session::SettingChange::Outcome::ReadFailed) << "no port";

    openAndRead(session);
    EXPECT_TRUE(session.changeSettings(toOdd));
    EXPECT_EQ(cable->settings(0).parity, serial::Parity::Odd);
    ASSERT_TRUE(session.settings());
    EXPECT_EQ(session.settings()->parity, serial::Parity::Odd);

    cable->setFailure(0, serial::Operation::WriteSettings, EIO);
    const Session::SettingChange refused = session.changeSettings(toOdd);
    EXPECT_EQ(refused.outcome, Session::SettingChange::Outcome::WriteFailed);
    EXPECT_EQ(refused.reason, std::strerror(EIO));

    cable->setFailure(0, serial::Operation::ReadSettings, EIO);
    EXPECT_EQ(session.changeSettings(toOdd).outcome, Session::SettingChange::Outcome::ReadFailed);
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
    openAndRead(session);
    ASSERT_TRUE(session.changeSettings([](serial::LineSettings& s) { s.baudRate = 115200; }));
    session.noteSpeed(115200);

    EXPECT_FALSE(session.beginBaudSwitch("115200")) << "CTS off: the modem cannot hear it";
    serial::ModemLines lines;
    lines.cts = true;
    cable->setModemLines(0, lines);
    ASSERT_TRUE(session.pollModemLines());

    EXPECT_FALSE(session.beginBaudSwitch("9600")) << "the list already shows the speed to go to";
    EXPECT_EQ(session.beginBaudSwitch("115200"), std::optional<std::string>("AT+IPR=9600"));
    EXPECT_TRUE(session.baudSwitchPending());
    EXPECT_FALSE(session.atHighSpeed());
    EXPECT_EQ(cable->settings(0).baudRate, 115200u) << "the port waits for the modem's answer";

    EXPECT_TRUE(session.finishBaudSwitch());
    EXPECT_FALSE(session.baudSwitchPending());
    EXPECT_EQ(cable->settings(0).baudRate, 9600u);

    EXPECT_EQ(session.beginBaudSwitch("9600"), std::optional<std::string>("AT+IPR=115200"));
    cable->setFailure(0, serial::Operation::WriteSettings, EIO);
    EXPECT_EQ(session.finishBaudSwitch().outcome, Session::SettingChange::Outcome::WriteFailed);
    EXPECT_FALSE(session.baudSwitchPending());
}

} // namespace
