// Opening a network port never holds the window: a server that never answers, a connection that
// never completes and a name that never resolves end in a message with the reason within the
// program's limits while the window's timers keep firing, and the take/release button calls an
// opening off at once.
#include "tests/serial/ComPortServer.h"
#include "tests/serial/PtyPair.h"
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "serial/NetworkAddress.h"
#include "serial/Rfc2217Port.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {

using namespace test_support;

// Network names through the library with short limits and a resolver the test may stall; the
// rest on the virtual cable.
class ImpatientPorts final : public serial::PortProvider {
  public:
    // Holds `local` by reference, so it must outlive this object; in the fixture it is the
    // VantelTest base's `ports`, which is built before and destroyed after the `impatient` member.
    explicit ImpatientPorts(serial::PortProvider& local) : local_(local) {}
    // A plain opening takes the same route as a cancellable one, with a flag that is never set, so
    // both entry points share one routing rule and one set of limits.
    std::unique_ptr<serial::Port> open(const std::string& name, serial::Status& status) override {
        const std::atomic<bool> never{false};
        return openCancellable(name, status, never);
    }
    std::unique_ptr<serial::Port> openCancellable(const std::string& name, serial::Status& status,
                                                  const std::atomic<bool>& cancelled) override {
        // Names the library does not take for network names go to the wrapped provider unchanged,
        // so the virtual cable's "virtual0" opens as it does in other tests.
        if (!serial::isNetworkPortName(name))
            return local_.open(name, status);
        // Copied on each call so the caller's cancel flag is set on the copy only; a test may
        // change `options` (timeouts, resolver) between openings and each opening uses the values
        // current when it starts.
        serial::NetworkPortOptions limits = options;
        limits.cancelled = &cancelled;
        return serial::Rfc2217Port::open(name, limits, status);
    }
    std::vector<std::string> list() override { return local_.list(); }

    // Public so each test can shorten or lengthen the limits or put in its own resolver before
    // typing a name.
    serial::NetworkPortOptions options;

  private:
    serial::PortProvider& local_;
};

// A resolver that answers only when the test lets it (never, in the test that uses it).
struct StalledResolver {
    // Shared by the resolver closure and its owner; `released` is only read and written under
    // `mutex`.
    struct Gate {
        std::mutex mutex;
        std::condition_variable open;
        bool released = false;
    };
    // Held by shared pointer so a resolver call still blocked on another thread keeps the mutex
    // and condition alive after the StalledResolver itself is destroyed.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    serial::Resolver resolver() const {
        // Blocks the calling thread until `released` is set; the predicate form of wait ignores
        // spurious wake-ups. Once let go it reports EHOSTUNREACH with a null list, so a waiting
        // opening ends in failure, never in a connection.
        return [gate = gate](const serial::NetworkAddress&, serial::Status& status) -> serial::AddressList {
            std::unique_lock lock(gate->mutex);
            gate->open.wait(lock, [&] { return gate->released; });
            status = serial::Status::failure(EHOSTUNREACH, "released");
            return nullptr;
        };
    }
    // Releasing here lets any resolver call still blocked return when the test ends rather than
    // wait forever; notify_all wakes every stalled call, not just one.
    ~StalledResolver() {
        std::lock_guard lock(gate->mutex);
        gate->released = true;
        gate->open.notify_all();
    }
};

// A loopback listener whose queue is full, so a further connection is never completed.
class FullListener {
  public:
    // Binds to loopback with port 0, so the kernel picks a free port, which getsockname then reads
    // back into `address`; listen with a backlog of 0 and no accept ever made leaves incoming
    // connections queued or unanswered.
    FullListener() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(listener_, 0);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 3; ++i) { // the queue takes one or two; the rest wait unanswered
            // Non-blocking, so each connect returns at once instead of stalling the constructor on
            // a connection the listener will never accept.
            const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), size);
            fillers_.push_back(filler);
        }
    }
    // Closing the fillers and the listener ends their half-made connections so none outlasts the
    // test.
    ~FullListener() {
        for (int fd : fillers_)
            ::close(fd);
        ::close(listener_);
    }
    // The port read back in the constructor, so each FullListener names its own free port.
    std::string name() const { return "rfc2217://127.0.0.1:" + std::to_string(port_); }

  private:
    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};

class NetworkOpening : public VantelTest {
  protected:
    // Set in the constructor, so the virtual cable's port, the limits and the provider are all in
    // place before SetUp runs.
    NetworkOpening() {
        ports.add("virtual0", cable, 0);
        // 400 ms ends each wait well inside the 5000 ms that openingEnds allows, and leaves room
        // for the 5 ticks of 10 ms it demands.
        impatient.options.connectTimeoutMs = 400;
        impatient.options.answerTimeoutMs = 400;
        options.ports = &impatient;
    }
    void SetUp() override {
        VantelTest::SetUp();
        form().show();
        // Parented to the form so it is deleted with it; it only ticks while the event loop runs,
        // so a tick count that grows shows the window's thread was free.
        ticker = new QTimer(&form());
        ticker->setInterval(10);
        QObject::connect(ticker, &QTimer::timeout, [this] { ++ticks; });
        ticker->start();
    }
    // Types `name` into the port list and confirms it; returns how long the window was held.
    std::chrono::milliseconds typeName(const std::string& name) {
        auto* list = child<QComboBox>(form(), "ComboBox1");
        list->setFocus();
        list->lineEdit()->selectAll();
        QTest::keyClicks(list->lineEdit(), QString::fromStdString(name));
        // Timed from just before Return, as confirming the name is what starts the opening;
        // keyClick returns only after the handler does, so the span is how long that handler held
        // the thread.
        const auto start = std::chrono::steady_clock::now();
        QTest::keyClick(list->lineEdit(), Qt::Key_Return);
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    }
    // Waits for the opening's end, counting the window's timer ticks meanwhile.
    void openingEnds(std::chrono::milliseconds held, const char* reason) {
        // 200 ms is half the 400 ms limits, so an opening that waited out a limit inside the
        // keypress fails here.
        EXPECT_LT(held, std::chrono::milliseconds(200)) << "the window was held by the opening";
        EXPECT_EQ(child<QLabel>(form(), "StatusPanel0")->text(), u("Открытие…"));
        saveScreenshot(&form(), "Form1-opening-a-network-port");
        const int before = ticks;
        ASSERT_TRUE(waitFor([&] { return !form().session().opening(); }, 5000));
        // At least 5 ticks of 10 ms, so the event loop ran for at least about 50 ms while the
        // opening was under way.
        EXPECT_GE(ticks - before, 5) << "the window's timer kept firing while the port was opened";
        // Exactly one box, and it must be the opening error with the reason passed in.
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(u("Ошибка открытия порта ")));
        EXPECT_TRUE(boxes.boxes[0].text.contains(QString::fromUtf8(reason))) << boxes.boxes[0].text.toStdString();
        EXPECT_FALSE(form().session().isOpen());
        EXPECT_EQ(child<QPushButton>(form(), "SpeedButton26")->text(), u("Занять порт"));
        EXPECT_EQ(child<QLabel>(form(), "StatusPanel0")->text(), u("Порт:"));
    }

    ImpatientPorts impatient{ports}; // the virtual cable's port beside the network ones
    QTimer* ticker = nullptr;
    int ticks = 0;
};

TEST_F(NetworkOpening, AServerThatNeverAnswersEndsInAMessageWithTheReason) {
    // The server accepts the connection but never answers option negotiation, so the 400 ms answer
    // limit is what ends the opening.
    serial::testing::ServerBehaviour silent;
    silent.answerOptions = false;
    serial::testing::ComPortServer server(silent);
    ASSERT_TRUE(server.listening());
    openingEnds(typeName(server.name()), "не ответил");
}

TEST_F(NetworkOpening, AConnectionThatIsNeverCompletedEndsInAMessageWithTheReason) {
    // The listener's queue is full, so the TCP connection never completes and the connect limit
    // ends it; the message must carry the system's text for ETIMEDOUT.
    FullListener full;
    openingEnds(typeName(full.name()), std::strerror(ETIMEDOUT));
}

TEST_F(NetworkOpening, ANameThatNeverResolvesEndsInAMessageWithTheReason) {
    // The resolver stays blocked until `stalled` is destroyed after the check, so the opening must
    // end by its own limit; the expected reason is not the resolver's own "released" failure.
    StalledResolver stalled;
    impatient.options.resolve = stalled.resolver();
    openingEnds(typeName("rfc2217://modem.example:2217"), "не найдено за отведённое время");
}

TEST_F(NetworkOpening, TheTakeReleaseButtonCallsAnOpeningOffAndThePortInUseStays) {
    // The cable's port is opened first, so the test can check that calling off a second opening
    // leaves it in use.
    ASSERT_TRUE(openPort());
    StalledResolver stalled;
    impatient.options.resolve = stalled.resolver();
    // Raised so that no 400 ms limit can end the opening while the button is being clicked; only
    // the call-off can.
    impatient.options.connectTimeoutMs = 60000;
    typeName("rfc2217://modem.example:2217");
    ASSERT_TRUE(form().session().opening());
    const auto start = std::chrono::steady_clock::now();
    click("SpeedButton26");
    // Half a second: the click returns without waiting for the blocked resolver.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(form().session().opening());
    EXPECT_TRUE(boxes.boxes.empty()) << "a called-off opening has nothing to report";
    // The cable's port was never let go: the window shows it and it still carries commands.
    EXPECT_TRUE(cable->isOpen(0));
    EXPECT_EQ(child<QPushButton>(form(), "SpeedButton26")->text(), u("Освободить порт"));
    EXPECT_EQ(child<QLabel>(form(), "StatusPanel0")->text(), u("Порт: virtual0"));
    // A typed byte still reaches the cable's end 0, so the port in use is not just shown open but
    // working.
    form().sendTypedByte('A');
    EXPECT_EQ(sent(1), "A");
}

TEST_F(NetworkOpening, AServerThatAnswersIsOpenedAndShown) {
    // The default server answers its negotiation, so the opening succeeds and the window title
    // carries the network name.
    serial::testing::ComPortServer server;
    ASSERT_TRUE(server.listening());
    typeName(server.name());
    ASSERT_TRUE(waitFor([&] { return form().session().isOpen(); }, 5000));
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(child<QPushButton>(form(), "SpeedButton26")->text(), u("Освободить порт"));
    EXPECT_TRUE(form().windowTitle().contains(QString::fromStdString(server.name())));
    form().sendTypedByte('A');
    // Waits on the server side for exactly the one byte typed.
    EXPECT_TRUE(server.waitFor([&] { return server.data() == serial::testing::Bytes{'A'}; }));
}

TEST_F(NetworkOpening, ASettingTheServerNeverConfirmsKeepsTheWindowGoingAndEndsInAMessage) {
    serial::testing::ComPortServer server;
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(openPort(QString::fromStdString(server.name())));
    boxes.clear();
    // Silences the server from the fourth request on, after opening has finished its own
    // negotiation.
    server.silence(4); // SET-STOPSIZE is left unanswered
    auto* stopBits = child<QComboBox>(form(), "ComboBox5");
    stopBits->setFocus();
    stopBits->lineEdit()->selectAll();
    QTest::keyClicks(stopBits->lineEdit(), "2");
    // The test processes no events between `before` and the check, so the 5 ticks must have fired
    // while the Return handler waited for the server's answer.
    const int before = ticks;
    QTest::keyClick(stopBits->lineEdit(), Qt::Key_Return);
    EXPECT_GE(ticks - before, 5) << "the window's timer kept firing while the server was asked";
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(u("Ошибка записи настроек ")));
    EXPECT_TRUE(boxes.boxes[0].text.contains("не ответил")) << boxes.boxes[0].text.toStdString();
    // After the failed write the list goes back to "1", the value the port still holds.
    EXPECT_EQ(stopBits->currentText(), "1") << "the list shows what the port holds";
    EXPECT_TRUE(form().session().isOpen());
}

} // namespace

namespace {

// Real devices: a pseudo-terminal's far end, a network serial server. With "Переподключать
// автоматически" off a loss is the one message; on, it is awaited without one.
class PortLoss : public VantelTest {
  protected:
    // Real system ports, so a pseudo-terminal path or a network name opens the actual device.
    PortLoss() { options.ports = &system; }
    void reopeningOff() {
        auto* box = child<QCheckBox>(form(), "CheckBoxReconnect");
        // Clicks inside the check box 8 pixels from its right edge, halfway down; the assert
        // confirms the click did turn automatic reopening off.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
        ASSERT_FALSE(form().session().reopensAutomatically());
    }
    // One message, the port released and shown so, and typing afterwards raises no box.
    void lostOnce() {
        // The loss is found by the reader thread, so the box is waited for rather than expected at
        // once.
        ASSERT_TRUE(waitFor([&] { return !boxes.boxes.empty(); }, 5000));
        EXPECT_TRUE(boxes.boxes[0].text.startsWith(u("Ошибка потока при чтении из COM порта №")))
            << boxes.boxes[0].text.toStdString();
        EXPECT_FALSE(form().session().isOpen());
        EXPECT_EQ(child<QPushButton>(form(), "SpeedButton26")->text(), u("Занять порт"));
        form().show();
        saveScreenshot(&form(), "Form1-device-lost");
        form().activateWindow();
        form().clearActiveControl();
        // Typing, Return, a direct run of the timer handler and a round of events give the
        // released port every chance to raise a second box; the count must stay at one.
        QTest::keyClicks(&form(), "AT");
        QTest::keyClick(&form(), Qt::Key_Return);
        form().Timer1Timer();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(boxes.boxes.size(), 1u) << boxes.boxes.back().text.toStdString();
    }
    serial::SystemPortProvider system;
};

TEST_F(PortLoss, APseudoTerminalWhoseFarEndClosesIsReportedOnceAndReleased) {
    serial::testing::PtyPair pty;
    ASSERT_TRUE(pty.ok());
    ASSERT_TRUE(openPort(QString::fromStdString(pty.slavePath())));
    reopeningOff();
    // Closing the master end makes reads on the slave path the window opened fail.
    pty.closeMaster();
    lostOnce();
}

TEST_F(PortLoss, WithReopeningOnALostPortIsAwaitedWithoutABox) {
    auto server = std::make_unique<serial::testing::ComPortServer>();
    ASSERT_TRUE(server->listening());
    ASSERT_TRUE(openPort(QString::fromStdString(server->name())));
    // With 20 ms between tries, the 100 ms settle below allows several more attempts while the
    // server is gone.
    form().session().setReturnRetryMs(20);
    // Destroying the server ends the connection under the open port.
    server.reset();
    ASSERT_TRUE(waitFor([&] { return form().session().awaitingReturn(); }, 5000));
    test_support::settle(100); // the server stays away: tried again, still waiting
    EXPECT_TRUE(form().session().awaitingReturn());
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes.front().text.toStdString();
    EXPECT_EQ(child<QPushButton>(form(), "SpeedButton26")->text(), u("Освободить порт"));
    EXPECT_TRUE(screenText().contains(u("Ожидание устройства"))) << screenText().toStdString();
}

TEST_F(PortLoss, ANetworkServerThatEndsIsReportedOnceAndReleased) {
    auto server = std::make_unique<serial::testing::ComPortServer>();
    ASSERT_TRUE(server->listening());
    ASSERT_TRUE(openPort(QString::fromStdString(server->name())));
    reopeningOff();
    // Destroying the server ends the open connection, with reopening already off.
    server.reset();
    lostOnce();
}

} // namespace
