// A whole Vantel against the project's modem simulator on a pseudo-terminal: a script of
// commands, an incoming message and a call give the rows, decodings and chart point an engineer
// expects in "Анализ обмена".
//
// The test sits on the cable between the program and the simulator and relays both ways. The
// incoming message is put on the line by the test (composed by hand: SMS-DELIVER from
// +79161234567, 7-bit "hello"), since the simulator does not store messages; the call comes
// from a second simulator that dials the first.
#include "analyser/ui/ExchangePart.h"
#include "analyser/ui/RowText.h"
#include "tests/support/Child.h"
#include "tests/support/ModemSimProcess.h"
#include "tests/support/WholeVantel.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <atomic>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace analyser_ui_test {
namespace {

using namespace test_support;

// A modem simulator in a process of its own; its terminal opened raw by the test.
struct Simulator {
    ModemSimProcess process;
    int fd = -1;
    std::string path;

    bool start(const QStringList& args) {
        if (!process.start(QStringLiteral(VZ_MODEM_SIM), args))
            return false;
        path = process.terminalPath().toStdString();
        fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        termios raw{};
        tcgetattr(fd, &raw);
        cfmakeraw(&raw);
        tcsetattr(fd, TCSANOW, &raw);
        return true;
    }
    void type(const std::string& bytes) const { (void)!::write(fd, bytes.data(), bytes.size()); }
    ~Simulator() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Carries bytes between the program's cable and the simulator's terminal until stopped.
class Relay {
  public:
    Relay(serial::VirtualCable& cable, int fd)
        : thread_([this, &cable, fd] {
              std::vector<std::uint8_t> buffer(4096);
              while (!stop_) {
                  pollfd p{fd, POLLIN, 0};
                  if (::poll(&p, 1, 2) > 0 && (p.revents & POLLIN)) {
                      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
                      if (n > 0)
                          cable.inject(0, {buffer.begin(), buffer.begin() + n});
                  }
                  const std::vector<std::uint8_t> out = cable.takeWritten(0);
                  if (!out.empty())
                      (void)!::write(fd, out.data(), out.size());
              }
          }) {}
    ~Relay() {
        stop_ = true;
        thread_.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class ModemSimSession : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        QDir(dir.path()).mkpath("Logs");
        QDir(dir.path()).mkpath("calls");
        const QString id = QString::number(::getpid());
        ASSERT_TRUE(modem.start({"--name", "vzexa" + id, "--call-dir", path("calls"), "--ring-ms", "150"}));
        ASSERT_TRUE(caller.start({"--name", "vzexb" + id, "--call-dir", path("calls"), "--guard-ms", "50"}));
        modemName = "vzexa" + id.toStdString();
        relay = std::make_unique<Relay>(*cable, modem.fd);
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
        ASSERT_TRUE(openPort());
        QMenuBar* bar = form().menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(child<QAction>(form(), "Exchange1")).center());
        ASSERT_TRUE(waitFor([&] { return formExchange().isVisible(); }));
    }
    void TearDown() override {
        relay.reset();
        VantelTest::TearDown();
    }
    // The analyser has read everything and no command waits for its result.
    bool quiet() {
        exchange().refresh();
        return exchange().analyser().runningId() == 0;
    }
    void runScript(const std::string& lines) {
        write("session.ats", lines);
        child<QLineEdit>(&form(), "Edit_Script_1")->setText("session.ats");
        QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton_Script_1_RUN"), Qt::LeftButton);
        for (int step = 0; step < 40 && scripts().runner().running(); ++step) {
            scripts().Timer2Timer();
            waitFor([&] { return quiet() && scripts().runner().replyReceived(); }, 3000);
        }
        ASSERT_FALSE(scripts().runner().running());
    }
    void typeOnMainWindow(const char* keys) {
        form().activateWindow();
        form().clearActiveControl();
        QTest::keyClicks(&form(), keys);
        QTest::keyClick(&form(), Qt::Key_Return);
    }
    std::vector<analyser::Row> rows() {
        exchange().refresh();
        const auto& kept = exchange().analyser().rows();
        return {kept.begin(), kept.end()};
    }
    const analyser::Row* find(const std::function<bool(const analyser::Row&)>& which) {
        static std::vector<analyser::Row> last;
        last = rows();
        for (const analyser::Row& r : last)
            if (which(r))
                return &r;
        return nullptr;
    }
    int shownRowWith(const std::string& command, const std::string& result) {
        QAbstractItemModel* model = child<QTableView>(formExchange(), "TableExchanges")->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString().toStdString() == command &&
                model->index(r, 2).data().toString().toStdString().rfind(result, 0) == 0)
                return r;
        return -1;
    }
    std::string shownMeaning(int row) {
        return child<QTableView>(formExchange(), "TableExchanges")
            ->model()
            ->index(row, 4)
            .data()
            .toString()
            .toStdString();
    }

    Simulator modem;
    Simulator caller;
    std::string modemName;
    std::unique_ptr<Relay> relay;
};

TEST_F(ModemSimSession, AScriptAMessageAndACallGiveTheirRowsDecodingsAndChartPoint) {
    runScript("AT\r\nATI\r\nAT+CSQ\r\nAT+CREG?\r\nAT+COPS?\r\nAT+CPIN?\r\nAT+NOSUCH\r\n");
    const std::vector<std::pair<std::string, std::string>> script = {
        {"AT", "OK"},       {"ATI", "OK"},      {"AT+CSQ", "OK"},       {"AT+CREG?", "OK"},
        {"AT+COPS?", "OK"}, {"AT+CPIN?", "OK"}, {"AT+NOSUCH", "ERROR"},
    };
    for (const auto& [command, result] : script)
        EXPECT_TRUE(waitFor([&] { return shownRowWith(command, result) >= 0; })) << command << " " << result;
    const int csq = shownRowWith("AT+CSQ", "OK");
    EXPECT_NE(shownMeaning(csq).find("дБм"), std::string::npos) << shownMeaning(csq);
    EXPECT_FALSE(shownMeaning(shownRowWith("AT+CREG?", "OK")).empty());
    EXPECT_FALSE(shownMeaning(shownRowWith("AT+CPIN?", "OK")).empty());
    EXPECT_FALSE(shownMeaning(shownRowWith("AT+NOSUCH", "ERROR")).empty()) << "the error is explained";

    // The chart's point is the answer's value.
    const analyser::Row* csqRow = find([](const analyser::Row& r) { return r.command == "AT+CSQ"; });
    ASSERT_NE(csqRow, nullptr);
    ASSERT_FALSE(csqRow->lines.empty());
    const auto sample = analyser::decode::signalFrom(csqRow->lines.front());
    ASSERT_TRUE(sample.has_value()) << csqRow->lines.front();
    ASSERT_TRUE(waitFor([&] { return exchange().signal().points().size() == 1; }));
    EXPECT_EQ(exchange().signal().points().front().sample, *sample);

    // A message arrives: its notice and its delivery, the PDU decoded.
    cable->inject(0, bytes(std::string("\r\n+CMTI: \"SM\",1\r\n") + "\r\n+CMT: ,24\r\n" +
                           "00040B919761214365F7000062214101550321" + "05E8329BFD06\r\n"));
    ASSERT_TRUE(waitFor([&] { return shownRowWith("незапрошенный", "+CMT: ,24") >= 0; }));
    EXPECT_GE(shownRowWith("незапрошенный", "+CMTI:"), 0);
    const analyser::Row* cmt = find([](const analyser::Row& r) { return r.name == "+CMT"; });
    ASSERT_NE(cmt, nullptr);
    const std::string decoded = analyser_ui::decoding(*cmt);
    EXPECT_NE(decoded.find("+79161234567"), std::string::npos) << decoded;
    EXPECT_NE(decoded.find("hello"), std::string::npos) << decoded;

    // A call: the other simulator dials, this one rings, the user answers, the caller hangs up.
    caller.type("ATD" + modemName + "\r");
    ASSERT_TRUE(waitFor([&] { return shownRowWith("незапрошенный", "RING") >= 0; }, 8000));
    typeOnMainWindow("ATA");
    ASSERT_TRUE(waitFor([&] { return shownRowWith("ATA", "CONNECT") >= 0; }, 8000));
    EXPECT_TRUE(exchange().analyser().online());
    QTest::qWait(120); // the caller's guard time around "+++"
    caller.type("+++");
    QTest::qWait(120);
    caller.type("ATH\r");
    ASSERT_TRUE(waitFor([&] { return shownRowWith("незапрошенный", "NO CARRIER") >= 0; }, 8000));
    EXPECT_FALSE(exchange().analyser().online());
    saveScreenshot(&formExchange(), "exchange_window_modem_sim");
}

} // namespace
} // namespace analyser_ui_test
