// The network port (rfc2217://HOST:PORT) against a small server in the test: the option
// negotiation, every setting and line, purge and BREAK, 0xFF both ways, a server that goes away.
#include "ComPortServer.h"
#include "LoopbackPort.h"

#include "serial/NetworkAddress.h"
#include "serial/Port.h"
#include "serial/Rfc2217Port.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <random>
#include <thread>

namespace serial::testing {
namespace {

// Telnet command bytes that the tests write and look for in raw traffic. IAC is also the data
// value 0xFF, which is why that byte goes out doubled.
constexpr std::uint8_t IAC = 0xFF, DONT = 0xFE, DO = 0xFD, WONT = 0xFC, WILL = 0xFB;

// Generous where an answer is expected (a loaded machine must not fail the test), short where
// the test waits for a time-out.
NetworkPortOptions patientOptions() {
    NetworkPortOptions options;
    options.connectTimeoutMs = 5000;
    options.answerTimeoutMs = 5000;
    return options;
}

// Answers time out after 300 ms for the tests that wait on a time-out. Connecting keeps its 5000
// ms, so only the unanswered request runs out, not the connection.
NetworkPortOptions impatientOptions() {
    NetworkPortOptions options;
    options.connectTimeoutMs = 5000;
    options.answerTimeoutMs = 300;
    return options;
}

// True when needle occurs as one contiguous run in haystack. An empty needle matches any non-empty
// haystack, because std::search then returns begin.
bool contains(const Bytes& haystack, const Bytes& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

// Each value from 0 to 255 appears once and in order, so 0xFF comes last, right after 0xFD and
// 0xFE.
Bytes allByteValues() {
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    return all;
}

// Reads until `count` bytes came or nothing more arrives for a while.
Bytes readBytes(Port& port, std::size_t count, int quietMs = 2000) {
    // Each read takes up to 4096 bytes, so the result can exceed count. It can also come back
    // shorter, when quietMs pass with no input or a read fails. The caller's comparison then shows
    // the gap.
    Bytes got;
    while (got.size() < count && port.waitForInput(quietMs) == WaitResult::Ready) {
        std::uint8_t buffer[4096];
        std::size_t n = 0;
        if (!port.read(buffer, sizeof buffer, n))
            break;
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

// Starts a ComPortServer on loopback and opens an Rfc2217Port to it. Tests wrap open() in
// ASSERT_NO_FATAL_FAILURE, because a failed ASSERT inside a helper only leaves the helper, not the
// test.
class NetworkPort : public ::testing::Test {
  protected:
    void open(ComPortServer::Behaviour behaviour = {}, ComPortServer::Line line = {},
              const NetworkPortOptions& options = patientOptions()) {
        // The default Behaviour and Line give a server that answers each command and reports its
        // default line.
        server = std::make_unique<ComPortServer>(std::move(behaviour), line);
        ASSERT_TRUE(server->listening());
        port = Rfc2217Port::open(server->name(), options, status);
        ASSERT_TRUE(port) << status.text;
        // The modem-state mask goes out last and unanswered; a test starts once it has arrived.
        ASSERT_TRUE(server->waitFor([&] {
            const auto commands = server->commands();
            return std::find(commands.begin(), commands.end(), Bytes{11, 0xFF}) != commands.end();
        }));
    }
    // The most recent command the server recorded, or empty bytes when it has recorded none.
    Bytes lastCommand() const {
        const auto commands = server->commands();
        return commands.empty() ? Bytes{} : commands.back();
    }

    std::unique_ptr<ComPortServer> server;
    std::unique_ptr<Rfc2217Port> port;
    // open() fills this with the reason when Rfc2217Port::open returns null, so the failed
    // assertion prints it.
    Status status;
};

TEST_F(NetworkPort, OpeningOffersComPortControlAndBinaryBothWaysThenAsksForTheLine) {
    ASSERT_NO_FATAL_FAILURE(open());
    // WILL 44 offers the com-port option. WILL 0 and DO 0 ask for binary mode in both directions.
    const auto options = server->options();
    for (const Bytes& expected : {Bytes{WILL, 44}, Bytes{WILL, 0}, Bytes{DO, 0}})
        EXPECT_NE(std::find(options.begin(), options.end(), expected), options.end())
            << int(expected[0]) << " " << int(expected[1]);
    // The modem-state mask goes out last and is not answered: the open need not wait for it.
    for (const Bytes& expected :
         {Bytes{1, 0, 0, 0, 0}, Bytes{2, 0}, Bytes{3, 0}, Bytes{4, 0}, Bytes{5, 0}, Bytes{11, 0xFF}})
        EXPECT_TRUE(server->waitFor([&] {
            const auto commands = server->commands();
            return std::find(commands.begin(), commands.end(), expected) != commands.end();
        })) << int(expected[0]);
    EXPECT_EQ(port->name(), server->name());
    EXPECT_TRUE(port->isOpen());
}

TEST_F(NetworkPort, TheSettingsReadAreTheOnesTheServerReports) {
    // The line values use the encoding shown by the setting cases. Parity 3 is Even, stop bits 2
    // is Two, and flow 3 turns on CTS output flow with RTS handshake.
    ASSERT_NO_FATAL_FAILURE(open({}, {19200, 7, 3, 2, 3}));
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    EXPECT_EQ(s.baudRate, 19200u);
    EXPECT_EQ(s.dataBits, 7);
    EXPECT_EQ(s.parity, Parity::Even);
    EXPECT_EQ(s.stopBits, StopBits::Two);
    EXPECT_TRUE(s.ctsOutputFlow);
    EXPECT_EQ(s.rtsControl, RtsControl::Handshake);
}

// One way for the open to fail: the behaviour given to the server and the errno that
// Rfc2217Port::open must report.
struct OpenFailure {
    const char* name;
    ComPortServer::Behaviour behaviour;
    int code;
};

class NetworkPortOpenFailure : public ::testing::TestWithParam<OpenFailure> {};

TEST_P(NetworkPortOpenFailure, FailsWithTheReason) {
    ComPortServer server(GetParam().behaviour);
    Status status;
    EXPECT_EQ(Rfc2217Port::open(server.name(), impatientOptions(), status), nullptr);
    EXPECT_EQ(status.code, GetParam().code) << status.text;
    EXPECT_FALSE(status.text.empty());
}

// In the last case the server leaves command 1, the speed, unanswered. The open therefore fails by
// time-out after the 300 ms of impatientOptions instead of waiting forever.
INSTANTIATE_TEST_SUITE_P(
    Servers, NetworkPortOpenFailure,
    ::testing::Values(OpenFailure{"refuses_com_port_control", {true, false, {}, {}}, EPROTONOSUPPORT},
                      OpenFailure{"never_negotiates", {false, true, {}, {}}, ETIMEDOUT},
                      OpenFailure{"leaves_the_speed_unanswered", {true, true, {1}, {}}, ETIMEDOUT}),
    [](const auto& tested) { return std::string(tested.param.name); });

struct NegotiationCase {
    const char* name;
    Bytes serverSends;
    Bytes clientAnswers;
};

class NetworkPortNegotiation : public NetworkPort, public ::testing::WithParamInterface<NegotiationCase> {};

TEST_P(NetworkPortNegotiation, AnswersWhatTheServerProposes) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Only bytes sent after this point are searched, so answers exchanged during the open cannot
    // satisfy the check.
    const std::size_t before = server->raw().size();
    server->sendRaw(GetParam().serverSends);
    EXPECT_TRUE(server->waitFor([&] {
        const Bytes raw = server->raw();
        return contains(Bytes(raw.begin() + static_cast<std::ptrdiff_t>(before), raw.end()), GetParam().clientAnswers);
    }));
}

// The client refuses each proposal it does not want with the matching negative: WILL gets DONT and
// DO gets WONT. When the server withdraws binary mode or com-port control, the client acknowledges
// it the same way.
INSTANTIATE_TEST_SUITE_P(Options, NetworkPortNegotiation,
                         ::testing::Values(NegotiationCase{"echo_is_declined", {IAC, WILL, 1}, {IAC, DONT, 1}},
                                           NegotiationCase{"terminal_type_is_refused", {IAC, DO, 24}, {IAC, WONT, 24}},
                                           NegotiationCase{"binary_to_us_ended", {IAC, WONT, 0}, {IAC, DONT, 0}},
                                           NegotiationCase{"binary_from_us_ended", {IAC, DONT, 0}, {IAC, WONT, 0}},
                                           NegotiationCase{
                                               "com_port_control_taken_back", {IAC, DONT, 44}, {IAC, WONT, 44}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Once the server ends binary mode toward it, the client sends a CR as CR NUL, so the three bytes
// written arrive as four. The test waits for WONT 0 first, so the write comes after the mode
// change.
TEST_F(NetworkPort, WithoutBinaryModeACrGoesOutAsCrNul) {
    ASSERT_NO_FATAL_FAILURE(open());
    server->sendRaw({IAC, DONT, 0});
    ASSERT_TRUE(server->waitFor([&] { return contains(server->raw(), {IAC, WONT, 0}); }));
    std::size_t written = 0;
    const std::uint8_t text[] = {'A', 'T', 13};
    ASSERT_TRUE(port->write(text, 3, written));
    EXPECT_TRUE(server->waitFor([&] { return server->data().size() >= 4; }));
    EXPECT_EQ(server->data(), (Bytes{'A', 'T', 13, 0}));
}

// One setting change: the line the server starts from, the edit made to the settings read back,
// and the command the client must send for that edit.
struct SettingCase {
    const char* name;
    ComPortServer::Line line;
    std::function<void(LineSettings&)> change;
    Bytes command;
};

class NetworkPortSetting : public NetworkPort, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(NetworkPortSetting, SendsTheCommandAndReadsBackTheNewValue) {
    ASSERT_NO_FATAL_FAILURE(open({}, GetParam().line));
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    GetParam().change(s);
    // Commands recorded during the open are skipped, so the search finds only the one this write
    // sends.
    const std::size_t before = server->commands().size();
    ASSERT_TRUE(port->writeSettings(s)) << status.text;
    EXPECT_TRUE(server->waitFor([&] {
        const auto commands = server->commands();
        return std::find(commands.begin() + static_cast<std::ptrdiff_t>(before), commands.end(), GetParam().command) !=
               commands.end();
    }));
    LineSettings back;
    ASSERT_TRUE(port->readSettings(back));
    EXPECT_EQ(back, s);
}

// Unusual starts from 7 data bits, parity 3, stop bits 2 and flow 3. Setting eight data bits, no
// parity, one stop bit or flow off from it therefore really changes the field, while a field left
// as it was sends no command.
const ComPortServer::Line Plain{};
const ComPortServer::Line Unusual{57600, 7, 3, 2, 3};

// A speed goes out as four big-endian bytes after command 1. 115200 is 0x0001C200, giving 0, 1,
// 0xC2, 0. 110 fits in the last byte alone. 0xFFFF checks that 0xFF bytes inside a command come
// through intact.
INSTANTIATE_TEST_SUITE_P(
    Fields, NetworkPortSetting,
    ::testing::Values(
        SettingCase{"speed_115200", Plain, [](LineSettings& s) { s.baudRate = 115200; }, {1, 0, 1, 0xC2, 0}},
        SettingCase{
            "speed_with_an_ff_byte", Plain, [](LineSettings& s) { s.baudRate = 0xFFFF; }, {1, 0, 0, 0xFF, 0xFF}},
        SettingCase{"speed_110", Plain, [](LineSettings& s) { s.baudRate = 110; }, {1, 0, 0, 0, 110}},
        SettingCase{"five_data_bits", Plain, [](LineSettings& s) { s.dataBits = 5; }, {2, 5}},
        SettingCase{"eight_data_bits", Unusual, [](LineSettings& s) { s.dataBits = 8; }, {2, 8}},
        SettingCase{"parity_none", Unusual, [](LineSettings& s) { s.parity = Parity::None; }, {3, 1}},
        SettingCase{"parity_odd", Plain, [](LineSettings& s) { s.parity = Parity::Odd; }, {3, 2}},
        SettingCase{"parity_even", Plain, [](LineSettings& s) { s.parity = Parity::Even; }, {3, 3}},
        SettingCase{"parity_mark", Plain, [](LineSettings& s) { s.parity = Parity::Mark; }, {3, 4}},
        SettingCase{"parity_space", Plain, [](LineSettings& s) { s.parity = Parity::Space; }, {3, 5}},
        SettingCase{"one_stop_bit", Unusual, [](LineSettings& s) { s.stopBits = StopBits::One; }, {4, 1}},
        SettingCase{"two_stop_bits", Plain, [](LineSettings& s) { s.stopBits = StopBits::Two; }, {4, 2}},
        SettingCase{
            "one_and_a_half_stop_bits", Plain, [](LineSettings& s) { s.stopBits = StopBits::OneAndHalf; }, {4, 3}},
        SettingCase{"hardware_flow_on",
                    Plain,
                    [](LineSettings& s) {
                        s.ctsOutputFlow = true;
                        s.rtsControl = RtsControl::Handshake;
                    },
                    {5, 3}},
        SettingCase{"hardware_flow_off",
                    Unusual,
                    [](LineSettings& s) {
                        s.ctsOutputFlow = false;
                        s.rtsControl = RtsControl::Enable;
                    },
                    {5, 1}},
        SettingCase{"dtr_off", Plain, [](LineSettings& s) { s.dtrControl = DtrControl::Disable; }, {5, 9}},
        SettingCase{"rts_off", Plain, [](LineSettings& s) { s.rtsControl = RtsControl::Disable; }, {5, 12}}),
    [](const auto& tested) { return std::string(tested.param.name); });

// Both lines are switched off, then on again. In each write DTR goes before RTS, using 9 and 12
// for off and 8 and 11 for on.
TEST_F(NetworkPort, DtrAndRtsGoOffAndOnAgain) {
    ASSERT_NO_FATAL_FAILURE(open());
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    s.dtrControl = DtrControl::Disable;
    s.rtsControl = RtsControl::Disable;
    ASSERT_TRUE(port->writeSettings(s));
    s.dtrControl = DtrControl::Enable;
    s.rtsControl = RtsControl::Enable;
    ASSERT_TRUE(port->writeSettings(s));
    // The lines are not confirmed (a server in front of a pseudo-terminal cannot set them).
    ASSERT_TRUE(server->waitFor([&] { return lastCommand() == Bytes{5, 11}; }));
    const auto commands = server->commands();
    // The open already recorded several commands, so at least four can be taken from the end.
    const std::vector<Bytes> tail(commands.end() - 4, commands.end());
    EXPECT_EQ(tail, (std::vector<Bytes>{{5, 9}, {5, 12}, {5, 8}, {5, 11}}));
}

TEST_F(NetworkPort, ASettingTheServerAnswersDifferentlyIsRefusedAndTheServersValueStays) {
    // This server answers a data-bits request with 8 whatever was asked. Writing 7 must therefore
    // fail with EINVAL, and the server's 8 must remain in place.
    ASSERT_NO_FATAL_FAILURE(open({true, true, {}, {{2, 8}}}));
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    s.dataBits = 7;
    const Status written = port->writeSettings(s);
    EXPECT_EQ(written.code, EINVAL) << written.text;
    ASSERT_TRUE(port->readSettings(s));
    EXPECT_EQ(s.dataBits, 8);
}

TEST_F(NetworkPort, ASettingTheServerLeavesUnansweredTimesOut) {
    ASSERT_NO_FATAL_FAILURE(open({}, {}, impatientOptions()));
    // The server stops answering command 3, parity, so changing the parity runs into the 300 ms
    // answer time-out.
    server->silence(3);
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    s.parity = Parity::Odd;
    EXPECT_EQ(port->writeSettings(s).code, ETIMEDOUT);
}

TEST_F(NetworkPort, UnchangedSettingsSendNothing) {
    ASSERT_NO_FATAL_FAILURE(open());
    const std::size_t before = server->commands().size();
    LineSettings s;
    ASSERT_TRUE(port->readSettings(s));
    ASSERT_TRUE(port->writeSettings(s));
    // Gives any command the write might have sent time to reach the server before the counts are
    // compared.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server->commands().size(), before);
}

struct ControlCase {
    const char* name;
    std::function<Status(Port&)> action;
    Bytes command;
};

class NetworkPortControl : public NetworkPort, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(NetworkPortControl, SendsTheCommandAndWaitsForTheAnswer) {
    ASSERT_NO_FATAL_FAILURE(open());
    // Each operation returns only after the server's answer, so the last recorded command is the
    // one it sent. That is 5 with 5 or 6 for BREAK on and off, and 12 with 1, 2 or 3 for purging
    // input, output or both.
    const Status done = GetParam().action(*port);
    EXPECT_TRUE(done) << done.text;
    EXPECT_EQ(lastCommand(), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, NetworkPortControl,
    ::testing::Values(ControlCase{"break_on", [](Port& p) { return p.setBreak(true); }, {5, 5}},
                      ControlCase{"break_off", [](Port& p) { return p.setBreak(false); }, {5, 6}},
                      ControlCase{"purge_input", [](Port& p) { return p.purge(PurgeInput); }, {12, 1}},
                      ControlCase{"purge_output", [](Port& p) { return p.purge(PurgeOutput); }, {12, 2}},
                      ControlCase{"purge_both", [](Port& p) { return p.purge(PurgeBoth); }, {12, 3}}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(NetworkPort, PurgingInputDropsWhatWasQueuedButNotWhatComesAfter) {
    ASSERT_NO_FATAL_FAILURE(open());
    server->sendData({'o', 'l', 'd'});
    // Waiting first makes sure "old" has arrived, so the purge has queued input to drop.
    ASSERT_EQ(port->waitForInput(2000), WaitResult::Ready);
    ASSERT_TRUE(port->purge(PurgeInput));
    // Starting at 99 shows that queuedInput actually wrote zero rather than leaving the value
    // untouched.
    std::size_t queued = 99;
    ASSERT_TRUE(port->queuedInput(queued));
    EXPECT_EQ(queued, 0u);
    server->sendData({'n', 'e', 'w'});
    EXPECT_EQ(readBytes(*port, 3), (Bytes{'n', 'e', 'w'}));
}

struct LinesCase {
    std::uint8_t state;
    ModemLines lines;
};

class NetworkPortModemLines : public NetworkPort, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(NetworkPortModemLines, FollowTheServersNotice) {
    ASSERT_NO_FATAL_FAILURE(open());
    server->notifyModemState(GetParam().state);
    ModemLines lines;
    EXPECT_TRUE(server->waitFor([&] { return port->modemLines(lines) && lines == GetParam().lines; }))
        << "cts " << lines.cts << " dsr " << lines.dsr << " ring " << lines.ring << " dcd " << lines.dcd;
}

// The notice's high nibble carries the lines: 0x10 is CTS, 0x20 DSR, 0x40 ring and 0x80 DCD. 0xBB
// sets 0x80, 0x20 and 0x10, so every line but ring is on. 0x0F sets none, because the low bits do
// not count.
INSTANTIATE_TEST_SUITE_P(
    States, NetworkPortModemLines,
    ::testing::Values(LinesCase{0x10, {true, false, false, false}}, LinesCase{0x20, {false, true, false, false}},
                      LinesCase{0x40, {false, false, true, false}}, LinesCase{0x80, {false, false, false, true}},
                      LinesCase{0xF0, {true, true, true, true}}, LinesCase{0xBB, {true, true, false, true}},
                      LinesCase{0x0F, {false, false, false, false}}));

TEST_F(NetworkPort, ANoticeSplitAcrossTwoSegmentsStillCounts) {
    ASSERT_NO_FATAL_FAILURE(open());
    // The server's answer to the modem-state mask must not fall between the two halves.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The notice is split right after its option number. The second segment carries command 107
    // with state 0x90, which is the 0x80 and 0x10 bits, and then the end marker IAC 0xF0.
    server->sendRaw({IAC, 0xFA, 44});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->sendRaw({107, 0x90, IAC, 0xF0});
    ModemLines lines;
    EXPECT_TRUE(server->waitFor([&] { return port->modemLines(lines) && lines.cts && lines.dcd; }));
}

TEST_F(NetworkPort, AllByteValuesGoOutWithFfDoubledAndArriveUnchanged) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Bytes all = allByteValues();
    std::size_t written = 0;
    ASSERT_TRUE(port->write(all.data(), all.size(), written));
    // written counts the caller's 256 bytes, not the 257 sent once 0xFF is doubled. The raw
    // traffic therefore holds 0xFD, 0xFE and then 0xFF twice.
    EXPECT_EQ(written, 256u);
    ASSERT_TRUE(server->waitFor([&] { return server->data().size() >= 256; }));
    EXPECT_EQ(server->data(), all);
    EXPECT_TRUE(contains(server->raw(), {0xFD, 0xFE, 0xFF, 0xFF}));
    EXPECT_TRUE(port->drain());
}

TEST_F(NetworkPort, AllByteValuesComeInWithFfUndoubled) {
    ASSERT_NO_FATAL_FAILURE(open());
    const Bytes all = allByteValues();
    // The server doubles 0xFF on the wire, and the port must hand back a single byte.
    server->sendData(all);
    EXPECT_EQ(readBytes(*port, 256), all);
}

TEST_F(NetworkPort, ADoubledFfSplitAcrossTwoSegmentsIsOneByte) {
    ASSERT_NO_FATAL_FAILURE(open());
    // The first segment ends on a lone IAC. The port must hold it until the next segment shows
    // whether it is a doubled 0xFF.
    server->sendRaw({'a', IAC});
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->sendRaw({IAC, 'b'});
    EXPECT_EQ(readBytes(*port, 3), (Bytes{'a', 0xFF, 'b'}));
}

TEST_F(NetworkPort, RandomDataCrossesBothWaysUnchanged) {
    ASSERT_NO_FATAL_FAILURE(open());
    // A fixed seed makes the 200000 bytes the same on every run. EXPECT_TRUE on the comparison
    // keeps a failure from printing both buffers.
    std::mt19937 random(5);
    Bytes sent(200000);
    for (auto& b : sent)
        b = static_cast<std::uint8_t>(random() & 0xFF);
    std::size_t written = 0;
    ASSERT_TRUE(port->write(sent.data(), sent.size(), written));
    ASSERT_TRUE(server->waitFor([&] { return server->data().size() >= sent.size(); }, 10000));
    EXPECT_TRUE(server->data() == sent);
    server->sendData(sent);
    EXPECT_TRUE(readBytes(*port, sent.size()) == sent);
}

TEST_F(NetworkPort, AServerThatClosesMidReadEndsTheWaitLikeAVanishedDevice) {
    ASSERT_NO_FATAL_FAILURE(open());
    // The flag, the yield loop and the sleep put the reader inside its unbounded wait before the
    // data and the disconnect arrive.
    std::atomic<bool> waiting{false};
    WaitResult first = WaitResult::Timeout;
    std::thread reader([&] {
        waiting = true;
        first = port->waitForInput(-1);
    });
    while (!waiting)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server->sendData({'t', 'a', 'i', 'l'});
    server->dropClient();
    reader.join();
    // The wait ends because of the data, and bytes that arrived before the disconnect stay
    // readable.
    EXPECT_EQ(first, WaitResult::Ready);
    EXPECT_EQ(readBytes(*port, 4), (Bytes{'t', 'a', 'i', 'l'}));

    Status failure;
    // Once the queue is empty, the lost connection shows up as Failed with EIO. From then on every
    // operation fails until close.
    EXPECT_EQ(port->waitForInput(2000, &failure), WaitResult::Failed);
    EXPECT_EQ(failure.code, EIO) << failure.text;
    std::size_t queued = 0;
    EXPECT_FALSE(port->queuedInput(queued));
    std::size_t written = 0;
    const std::uint8_t byte = 'x';
    EXPECT_FALSE(port->write(&byte, 1, written));
    ModemLines lines;
    EXPECT_FALSE(port->modemLines(lines));
    port->close();
    EXPECT_FALSE(port->isOpen());
}

TEST_F(NetworkPort, CloseEndsAWaitAndEveryLaterOperationFails) {
    ASSERT_NO_FATAL_FAILURE(open());
    WaitResult result = WaitResult::Ready;
    std::thread reader([&] { result = port->waitForInput(-1); });
    // The sleep lets the reader reach its wait, so it is close, not a time-out, that ends the
    // wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    port->close();
    reader.join();
    EXPECT_EQ(result, WaitResult::Closed);
    LineSettings s;
    // After close, operations report ECANCELED and waits return Closed at once, while the server
    // sees the connection drop.
    EXPECT_EQ(port->readSettings(s).code, ECANCELED);
    EXPECT_EQ(port->waitForInput(0), WaitResult::Closed);
    EXPECT_TRUE(server->waitFor([&] { return !server->connected(); }));
}

TEST_F(NetworkPort, AnInterruptEndsExactlyOneWait) {
    ASSERT_NO_FATAL_FAILURE(open());
    // An interrupt made with no wait running is kept for the next wait, which returns Closed. The
    // wait after that has no interrupt left and times out.
    port->interruptWait();
    EXPECT_EQ(port->waitForInput(1000), WaitResult::Closed);
    EXPECT_EQ(port->waitForInput(20), WaitResult::Timeout);
}

// A reader gathering a stream rests: input does not end the rest, an interrupt or a close does.
TEST_F(NetworkPort, ARestIgnoresInputAndEndsOnItsTimeAnInterruptOrAClose) {
    ASSERT_NO_FATAL_FAILURE(open());
    server->sendData({'x'});
    ASSERT_EQ(port->waitForInput(5000), WaitResult::Ready);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(port->rest(30), WaitResult::Timeout) << "queued input does not end it";
    // 25 ms rather than 30 leaves a margin for clock granularity.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));

    port->interruptWait();
    EXPECT_EQ(port->rest(60'000), WaitResult::Closed) << "an interrupt ends it, and is taken";
    // Input is still queued, so this wait is Ready, which shows the rest consumed the interrupt.
    EXPECT_EQ(port->waitForInput(1000), WaitResult::Ready);

    WaitResult result = WaitResult::Ready;
    std::thread rester([&] { result = port->rest(60'000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    port->close();
    rester.join();
    EXPECT_EQ(result, WaitResult::Closed);
}

TEST(NetworkPortConnection, ARefusedConnectionCarriesTheSystemsText) {
    Status status;
    // freeLoopbackPort returns a port nobody listens on, so the connection is refused and the text
    // must be the system's strerror text.
    const std::string name = "rfc2217://127.0.0.1:" + std::to_string(serial::testing::freeLoopbackPort());
    EXPECT_EQ(Rfc2217Port::open(name, patientOptions(), status), nullptr);
    EXPECT_EQ(status.code, ECONNREFUSED);
    EXPECT_EQ(status.text, std::strerror(ECONNREFUSED));
}

TEST(NetworkPortConnection, AnUnknownHostCarriesTheResolversText) {
    Status status;
    // The .invalid top-level domain never resolves, so the failure comes from the resolver. The
    // test requires only a nonzero code other than ECONNREFUSED and some text.
    EXPECT_EQ(Rfc2217Port::open("rfc2217://no-such-host.invalid:4000", patientOptions(), status), nullptr);
    EXPECT_NE(status.code, 0);
    EXPECT_NE(status.code, ECONNREFUSED);
    EXPECT_FALSE(status.text.empty());
}

TEST(NetworkPortConnection, TheSystemProviderOpensNetworkNamesPastTheDeviceChecks) {
    ComPortServer server;
    SystemPortProvider ports;
    Status status;
    auto port = ports.open(server.name(), status);
    ASSERT_NE(port, nullptr) << status.text;
    EXPECT_EQ(port->name(), server.name());
    port.reset();
    const std::string nobodyListens = "rfc2217://127.0.0.1:" + std::to_string(serial::testing::freeLoopbackPort());
    EXPECT_EQ(ports.open(nobodyListens, status), nullptr);
    EXPECT_EQ(status.code, ECONNREFUSED) << "a network name must reach the network, not the device checks";
}

struct NameCase {
    const char* name;
    std::string text;
    bool valid;
    NetworkAddress address;
};

class NetworkPortName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NetworkPortName, SplitsHostAndPortOrRefuses) {
    NetworkAddress address;
    const Status status = parseNetworkPortName(GetParam().text, address);
    EXPECT_EQ(static_cast<bool>(status), GetParam().valid) << status.text;
    if (GetParam().valid)
        EXPECT_EQ(address, GetParam().address);
    else
        EXPECT_EQ(status.code, EINVAL);
    // A valid name must also be recognized by isNetworkPortName, while an invalid one may or may
    // not be.
    EXPECT_TRUE(isNetworkPortName(GetParam().text) || !GetParam().valid);
}

// The port must lie between 1 and 65535 and the host must be non-empty. An IPv6 host must be in
// brackets, since otherwise its colons cannot be told apart from the port separator.
INSTANTIATE_TEST_SUITE_P(
    Names, NetworkPortName,
    ::testing::Values(NameCase{"name_and_port", "rfc2217://rack7.example:4001", true, {"rack7.example", "4001"}},
                      NameCase{"ipv4", "rfc2217://10.1.2.3:2000", true, {"10.1.2.3", "2000"}},
                      NameCase{"ipv6_in_brackets", "rfc2217://[::1]:65535", true, {"::1", "65535"}},
                      NameCase{"no_port", "rfc2217://rack7", false, {}},
                      NameCase{"empty_port", "rfc2217://rack7:", false, {}},
                      NameCase{"port_zero", "rfc2217://rack7:0", false, {}},
                      NameCase{"port_too_large", "rfc2217://rack7:65536", false, {}},
                      NameCase{"port_not_a_number", "rfc2217://rack7:40a1", false, {}},
                      NameCase{"no_host", "rfc2217://:4001", false, {}},
                      NameCase{"ipv6_without_brackets", "rfc2217://::1:4001", false, {}},
                      NameCase{"a_device_path", "/dev/ttyUSB0", false, {}}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
} // namespace serial::testing
