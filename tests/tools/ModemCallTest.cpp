// Calls between two modem simulators: dialling, ringing and answering, a megabyte of data
// both ways, the "+++" escape with its guard times, hanging up, busy and unanswered calls.
#include "RunningModem.h"
#include "TestTerminal.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace simtest {
namespace {

const std::string OK = "\r\nOK\r\n";
const std::string RING = "\r\nRING\r\n";
const std::string CONNECT = "\r\nCONNECT\r\n";
const std::string NO_CARRIER = "\r\nNO CARRIER\r\n";
// Escape pauses in these tests are multiples of this guard time.
constexpr Millis Guard = 50ms; // fastModemOptions

// Seeding makes the bytes repeatable. Seeds 1 and 2 give different streams, so data delivered in
// the wrong direction would not compare equal.
std::string randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string out(n, '\0');
    for (auto& c : out)
        c = static_cast<char>(gen() & 0xff);
    return out;
}

// Writes `out[i]` to terminal i while reading what arrives, until each has sent its part and
// received `expect[i]` bytes, or the time is up.
void pump(TestTerminal* terms[2], const std::string* out, std::string* in, const std::size_t* expect, Millis limit) {
    // Both descriptors are made non-blocking so that a write into a full pseudo-terminal buffer
    // cannot stall the loop while the other side goes unread. The blocking mode is restored at the
    // end.
    std::size_t sent[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        ::fcntl(terms[i]->fd(), F_SETFL, ::fcntl(terms[i]->fd(), F_GETFL) | O_NONBLOCK);
    auto end = std::chrono::steady_clock::now() + limit;
    auto done = [&](int i) { return sent[i] == out[i].size() && in[i].size() >= expect[i]; };
    // Running out of time is not reported here; the caller finds out by comparing what arrived.
    while (!(done(0) && done(1)) && std::chrono::steady_clock::now() < end) {
        pollfd fds[2];
        for (int i = 0; i < 2; ++i)
            fds[i] = {terms[i]->fd(), static_cast<short>(POLLIN | (sent[i] < out[i].size() ? POLLOUT : 0)), 0};
        ::poll(fds, 2, 100);
        char buf[65536];
        for (int i = 0; i < 2; ++i) {
            if (fds[i].revents & POLLOUT) {
                // Writes go in chunks of at most 16 KiB. A failed or short write adds only what
                // was accepted, and the rest is retried on a later pass.
                ssize_t n = ::write(terms[i]->fd(), out[i].data() + sent[i],
                                    std::min<std::size_t>(out[i].size() - sent[i], 16384));
                sent[i] += n > 0 ? static_cast<std::size_t>(n) : 0;
            }
            if (fds[i].revents & POLLIN) {
                ssize_t n = ::read(terms[i]->fd(), buf, sizeof buf);
                in[i].append(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
            }
        }
    }
    for (int i = 0; i < 2; ++i)
        ::fcntl(terms[i]->fd(), F_SETFL, ::fcntl(terms[i]->fd(), F_GETFL) & ~O_NONBLOCK);
}

class ModemCall : public testing::Test {
  protected:
    modemsim::ModemSimOptions options(const std::string& name) { return fastModemOptions(dir_.pathText(), name); }

    void openTerminals() {
        ASSERT_TRUE(alpha_.started()) << alpha_.error();
        ASSERT_TRUE(beta_.started()) << beta_.error();
        ASSERT_TRUE(a_.open(alpha_.path()));
        ASSERT_TRUE(b_.open(beta_.path()));
    }
    // Alpha calls beta, beta answers with ATA; both see CONNECT.
    void connect() {
        // Beta must have seen RING before it sends ATA. The expected strings begin with the echo
        // because echo is on in these profiles.
        a_.send("ATDbeta\r");
        ASSERT_EQ(b_.waitFor(RING), RING);
        b_.send("ATA\r");
        ASSERT_EQ(b_.waitFor(CONNECT), "ATA\r" + CONNECT);
        ASSERT_EQ(a_.waitFor(CONNECT), "ATDbeta\r" + CONNECT);
    }
    // The escape: silence, "+++", silence. A far end in data mode receives the '+' characters.
    void escape(TestTerminal& near, TestTerminal* far) {
        // The silence before and the silence after must each last a guard time. OK comes only
        // after the trailing silence. The far end receives the plus signs as data because they
        // were forwarded before the escape was recognised.
        std::this_thread::sleep_for(Guard * 2);
        near.send("+++");
        EXPECT_EQ(near.waitFor(OK), OK);
        if (far) {
            EXPECT_EQ(far->waitFor("+++"), "+++");
        }
    }

    TempDir dir_;
    // The names are the call names, so the ATDbeta command reaches the modem named "beta".
    RunningModem alpha_{options("alpha")};
    RunningModem beta_{options("beta")};
    TestTerminal a_, b_;
};

TEST_F(ModemCall, CarriesAMegabyteBothWaysIntactAndHangsUp) {
    openTerminals();
    connect();
    // Each terminal expects to receive exactly the other one's megabyte.
    const std::string data[2] = {randomBytes(1 << 20, 1), randomBytes(1 << 20, 2)};
    std::string got[2];
    const std::size_t expect[2] = {data[1].size(), data[0].size()};
    TestTerminal* terms[2] = {&a_, &b_};
    pump(terms, data, got, expect, 30000ms);
    EXPECT_TRUE(got[1] == data[0]) << "alpha to beta: " << got[1].size() << " bytes arrived";
    EXPECT_TRUE(got[0] == data[1]) << "beta to alpha: " << got[0].size() << " bytes arrived";

    // After the escape, ATH from alpha's command mode ends the call. Beta gets NO CARRIER and
    // drops back to command mode, as the plain AT then shows.
    escape(a_, &b_);
    a_.send("ATH\r");
    EXPECT_EQ(a_.waitFor(OK), "ATH\r" + OK);
    EXPECT_EQ(b_.waitFor(NO_CARRIER), NO_CARRIER);
    b_.send("AT\r");
    EXPECT_EQ(b_.waitFor(OK), "AT\r" + OK) << "beta is back in command mode";
}

TEST_F(ModemCall, PlusSignsWithoutGuardTimesAreData) {
    openTerminals();
    connect();
    // "x+++" fails the escape because data precedes the plus signs in the same write, and "+++y"
    // fails because data follows them. Three guard times of quiet then show that alpha sent no OK.
    std::this_thread::sleep_for(Guard * 2);
    a_.send("x+++");
    EXPECT_EQ(b_.waitFor("x+++"), "x+++");
    std::this_thread::sleep_for(Guard * 3);
    a_.send("+++y");
    EXPECT_EQ(b_.waitFor("+++y"), "+++y");
    std::this_thread::sleep_for(Guard * 3);
    EXPECT_EQ(a_.drain(Guard), "") << "no escape: alpha stays in data mode";
}

TEST_F(ModemCall, OnlineCommandModeAndBackToData) {
    openTerminals();
    connect();
    escape(a_, &b_);
    // While alpha is in online command mode, beta's data is held and arrives after the CONNECT
    // that ATO returns.
    a_.send("AT+CSQ\r");
    EXPECT_EQ(a_.waitFor(OK), "AT+CSQ\r\r\n+CSQ: 20,99\r\n" + OK);
    b_.send("while away");
    a_.send("ATO\r");
    EXPECT_EQ(a_.waitFor(CONNECT), "ATO\r" + CONNECT);
    EXPECT_EQ(a_.waitFor("while away"), "while away") << "data sent meanwhile is delivered";
    a_.send("back");
    EXPECT_EQ(b_.waitFor("back"), "back");
}

TEST_F(ModemCall, FarEndHangingUpDuringOnlineCommandModeIsReported) {
    openTerminals();
    connect();
    // Beta's escape passes nullptr because alpha is now in command mode, so alpha's terminal does
    // not receive beta's plus signs. ATO after the far end has hung up answers NO CARRIER.
    escape(a_, &b_);
    escape(b_, nullptr);
    b_.send("ATH\r");
    EXPECT_EQ(b_.waitFor(OK), "ATH\r" + OK);
    EXPECT_EQ(a_.waitFor(NO_CARRIER), NO_CARRIER);
    a_.send("ATO\r");
    EXPECT_EQ(a_.waitFor(NO_CARRIER), "ATO\r" + NO_CARRIER);
}

TEST_F(ModemCall, AutoAnswerAfterTheSetNumberOfRings) {
    openTerminals();
    // With S0=2, beta's terminal sees two RINGs and then CONNECT, with no ATA echo since the
    // answer is automatic.
    b_.send("ATS0=2\r");
    ASSERT_EQ(b_.waitFor(OK), "ATS0=2\r" + OK);
    a_.send("ATDTbeta\r");
    EXPECT_EQ(b_.waitFor(CONNECT), RING + RING + CONNECT);
    EXPECT_EQ(a_.waitFor(CONNECT), "ATDTbeta\r" + CONNECT);
    a_.send("hello");
    EXPECT_EQ(b_.waitFor("hello"), "hello");
}

// Answering at the first ring happens while the call is being taken: the caller must still
// hear the answer.
TEST_F(ModemCall, AutoAnswerAtTheFirstRingConnectsTheCaller) {
    openTerminals();
    b_.send("ATS0=1\r");
    ASSERT_EQ(b_.waitFor(OK), "ATS0=1\r" + OK);
    a_.send("ATDbeta\r");
    // One RING and then CONNECT; the caller's CONNECT shows the answer reached it.
    EXPECT_EQ(b_.waitFor(CONNECT), RING + CONNECT);
    EXPECT_EQ(a_.waitFor(CONNECT), "ATDbeta\r" + CONNECT);
    a_.send("hello");
    EXPECT_EQ(b_.waitFor("hello"), "hello");
}

TEST_F(ModemCall, ACallToAModemInACallIsBusy) {
    openTerminals();
    connect();
    // Gamma is a third modem in the same directory; alpha is already in a call with beta.
    RunningModem gamma(options("gamma"));
    TestTerminal c;
    ASSERT_TRUE(gamma.started() && c.open(gamma.path()));
    c.send("ATDalpha\r");
    EXPECT_EQ(c.waitFor("\r\nBUSY\r\n"), "ATDalpha\r\r\nBUSY\r\n");
}

TEST_F(ModemCall, AKeyPressAbandonsDialling) {
    openTerminals();
    a_.send("ATDbeta\r");
    ASSERT_EQ(b_.waitFor(RING), RING);
    // Any byte sent while dialling abandons the call. The first drain swallows a RING that may
    // already be on its way, and the 300 ms of quiet after it shows the ringing stopped. ATA then
    // finds no call to answer.
    a_.send("x");
    EXPECT_EQ(a_.waitFor(NO_CARRIER), "ATDbeta\r" + NO_CARRIER);
    b_.drain(150ms);
    EXPECT_EQ(b_.drain(300ms), "") << "beta stops ringing";
    b_.send("ATA\r");
    EXPECT_EQ(b_.waitFor(NO_CARRIER), "ATA\r" + NO_CARRIER);
}

TEST_F(ModemCall, AnUnansweredCallGivesUpAfterS7Seconds) {
    openTerminals();
    // With S7=1 the call gives up after about 1 s, well within the 3 s wait.
    a_.send("ATS7=1\r");
    ASSERT_EQ(a_.waitFor(OK), "ATS7=1\r" + OK);
    a_.send("ATDbeta\r");
    EXPECT_EQ(a_.waitFor("\r\nNO ANSWER\r\n", 3000ms), "ATDbeta\r\r\nNO ANSWER\r\n");
}

// While the first modem holds "same", a second one fails with "in use". Once the first is
// destroyed at the end of the block, the name can be taken again.
TEST(ModemCallName, IsHeldByOneRunningSimulatorAndFreedWhenItEnds) {
    TempDir dir;
    {
        RunningModem first(fastModemOptions(dir.pathText(), "same"));
        ASSERT_TRUE(first.started()) << first.error();
        RunningModem second(fastModemOptions(dir.pathText(), "same"));
        EXPECT_FALSE(second.started());
        EXPECT_NE(second.error().find("in use"), std::string::npos) << second.error();
    }
    RunningModem third(fastModemOptions(dir.pathText(), "same"));
    EXPECT_TRUE(third.started()) << third.error();
}

TEST(ModemCallName, ASocketLeftByAnEndedSimulatorIsTakenOver) {
    TempDir dir;
    std::string path = dir.pathText() + "/stale";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // snprintf cuts the path to fit sun_path and keeps it terminated.
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    {
        sim::UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM, 0));
        ASSERT_EQ(::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    } // closed without removing the file, as after a crash
    // A socket file with no listener does not block the name, and the new modem takes it over.
    RunningModem modem(fastModemOptions(dir.pathText(), "stale"));
    EXPECT_TRUE(modem.started()) << modem.error();
}

TEST(ModemCallName, DefaultsToTheFirstFreeNumberedName) {
    TempDir dir;
    RunningModem first(fastModemOptions(dir.pathText(), ""));
    RunningModem second(fastModemOptions(dir.pathText(), ""));
    // With no name given, each modem takes the first free numbered name, so the second one can be
    // dialled as "modem2".
    ASSERT_TRUE(first.started() && second.started());
    TestTerminal a, b;
    ASSERT_TRUE(a.open(first.path()) && b.open(second.path()));
    a.send("ATDmodem2\r");
    EXPECT_EQ(b.waitFor(RING), RING);
}

} // namespace
} // namespace simtest
