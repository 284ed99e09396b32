// Short messages through the modem simulator's terminal: a PDU sent to another simulator
// arrives there as +CMTI and reads back with AT+CMGR as the SMS-DELIVER expected by
// construction; text mode with Windows-1251 Cyrillic; +CMT; storage, listing and deleting.
#include "ModemExchange.h"
#include "RunningModem.h"

#include <gtest/gtest.h>

#include <ctime>

namespace simtest {
namespace {

// The two simulators are named by numbers, so each is the other's international number.
const std::string SenderName = "79161112233";
const std::string ReceiverName = "79035556677";
const std::string ReceiverNumber = "0B919730556576F7"; // +79035556677 as an address
const std::string SenderNumber = "0B919761112132F3";   // +79161112233
const std::string ReceiverCentre = "07919700214365F7"; // +79001234567 as a service centre field

class TwoModems : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sender_.started()) << sender_.error();
        ASSERT_TRUE(receiver_.started()) << receiver_.error();
        ASSERT_TRUE(s_.open(sender_.path()) && r_.open(receiver_.path()));
        ASSERT_EQ(ask(s_, "ATE0"), "ATE0\r" + OK);
        ASSERT_EQ(ask(r_, "ATE0;+CMEE=1;+CSCA=\"+79001234567\""), "ATE0;+CMEE=1;+CSCA=\"+79001234567\"\r" + OK);
    }

    TempDir dir_;
    RunningModem sender_{fastModemOptions(dir_.pathText(), SenderName)};
    RunningModem receiver_{fastModemOptions(dir_.pathText(), ReceiverName)};
    TestTerminal s_, r_;
};

// The seven octets of a service centre time stamp, read back: the local date and time of now
// within a minute, with the local zone.
void expectRecentStamp(const std::string& hex) {
    ASSERT_EQ(hex.size(), 14u);
    auto nibble = [&](std::size_t i) { return std::stoi(hex.substr(i, 1), nullptr, 16); };
    auto field = [&](std::size_t i) { return nibble(2 * i + 1) * 10 + nibble(2 * i); };
    std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    EXPECT_EQ(field(0), local.tm_year % 100);
    EXPECT_EQ(field(1), local.tm_mon + 1);
    int stampMinutes = field(3) * 60 + field(4);
    EXPECT_LE(std::abs(stampMinutes - (local.tm_hour * 60 + local.tm_min)) % (24 * 60 - 1), 1) << hex;
    int zone = (nibble(13) & 0x7) * 10 + nibble(12);
    EXPECT_EQ((nibble(13) & 0x8) ? -zone : zone, local.tm_gmtoff / 900) << hex;
}

struct SubmitCase {
    const char* name;
    std::string userData;    // PID, DCS, UDL and UD of the SMS-SUBMIT as the terminal sends it
    std::string firstOctet;  // of the SUBMIT (VPF relative, so a validity octet follows DCS)
    std::string deliverHead; // first octet of the DELIVER that arrives
};

class MessageToAnotherSimulator : public TwoModems, public testing::WithParamInterface<SubmitCase> {};

TEST_P(MessageToAnotherSimulator, ArrivesAsCmtiAndReadsBackAsTheDeliverMadeOfIt) {
    const auto& c = GetParam();
    const std::string pid = c.userData.substr(0, 2), dcs = c.userData.substr(2, 2), rest = c.userData.substr(4);
    const std::string tpdu = c.firstOctet + "00" + ReceiverNumber + pid + dcs + "AA" + rest;
    ASSERT_EQ(ask(s_, "AT+CMGS=" + std::to_string(tpdu.size() / 2), "> "), "\r\n> ");
    s_.send("00" + tpdu + "\x1a");
    EXPECT_EQ(s_.waitFor(OK), "\r\n+CMGS: 1\r\n" + OK);
    EXPECT_EQ(r_.waitFor("\r\n"), "\r\n");
    EXPECT_EQ(r_.waitFor("\r\n"), "+CMTI: \"SM\",1\r\n");

    const std::string answer = ask(r_, "AT+CMGR=1");
    const std::string head = "\r\n+CMGR: 0,,";
    ASSERT_TRUE(answer.starts_with(head)) << answer;
    const auto lineEnd = answer.find("\r\n", head.size());
    const std::string pdu = answer.substr(lineEnd + 2, answer.size() - lineEnd - 2 - 2 - OK.size());
    // Service centre, first octet, originator, PID, DCS; the time stamp; UDL and UD unchanged.
    const std::string before = ReceiverCentre + c.deliverHead + SenderNumber + pid + dcs;
    EXPECT_EQ(pdu.substr(0, before.size()), before) << pdu;
    expectRecentStamp(pdu.substr(before.size(), 14));
    EXPECT_EQ(pdu.substr(before.size() + 14), rest) << pdu;
    EXPECT_EQ(answer.substr(head.size(), lineEnd - head.size()),
              std::to_string((pdu.size() - ReceiverCentre.size()) / 2));
    EXPECT_EQ(ask(r_, "AT+CMGR=1").substr(0, 12), "\r\n+CMGR: 1,,") << "now read";
}

INSTANTIATE_TEST_SUITE_P(
    Table, MessageToAnotherSimulator,
    testing::Values(SubmitCase{"SevenBit", "00000AE8329BFD4697D9EC37", "11", "04"},
                    SubmitCase{"Ucs2Cyrillic", "00080C041F04400438043204350442", "11", "04"},
                    SubmitCase{"EightBitData", "0004030102FF", "11", "04"},
                    // The second of three parts (reference 0x7A): a header, one fill bit, then "hi".
                    SubmitCase{"ConcatenatedPart",
                               "000009050003"
                               "7A0302"
                               "D069",
                               "51", "44"},
                    SubmitCase{"Flash", "001002E834", "11", "04"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TwoModems, TextModeCyrillicArrivesInUcs2AsCmt) {
    ASSERT_EQ(ask(r_, "AT+CMGF=1;+CNMI=2,2"), OK);
    ASSERT_EQ(ask(s_, "AT+CMGF=1;+CMGS=\"+" + ReceiverName + "\"", "> "), "\r\n> ");
    s_.send("\xcf\xf0\xe8\xe2\xe5\xf2\x1a"); // "Привет" in Windows-1251
    EXPECT_EQ(s_.waitFor(OK), "\r\n+CMGS: 1\r\n" + OK);
    EXPECT_EQ(withoutTimes(r_.waitFor("0442\r\n")),
              "\r\n+CMT: \"+" + SenderName + "\",,\"<time>\"\r\n" + "041F04400438043204350442\r\n");
    EXPECT_EQ(ask(r_, "AT+CPMS?"), "\r\n+CPMS: \"SM\",0,30,\"SM\",0,30,\"SM\",0,30\r\n" + OK)
        << "shown at once, not stored";
}

TEST_F(TwoModems, AMessageWithTheWrongLengthOrDigitsIsRefused) {
    const std::string tpdu = "1100" + ReceiverNumber + "0000AA05E8329BFD06";
    const std::size_t length = tpdu.size() / 2;
    const std::pair<std::size_t, std::string> typed[] = {
        {length - 1, "00" + tpdu},                               // one octet more than announced
        {length, "00" + tpdu + "0"},                             // an odd number of digits
        {length, "00" + tpdu.substr(0, tpdu.size() - 2) + "XY"}, // not hex
        {length, "08" + tpdu},                                   // a service centre field too long
    };
    for (const auto& [announced, digits] : typed) {
        ASSERT_EQ(ask(s_, "AT+CMEE=1;+CMGS=" + std::to_string(announced), "> "), "\r\n> ");
        s_.send(digits + "\x1a");
        EXPECT_EQ(s_.waitFor("\r\n+CMS ERROR: 304\r\n"), "\r\n+CMS ERROR: 304\r\n") << digits;
    }
    EXPECT_EQ(r_.drain(30ms), "") << "nothing arrived";
}

class MessageStorage : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(modem_.started()) << modem_.error();
        ASSERT_TRUE(t_.open(modem_.path()));
        ASSERT_EQ(ask(t_, "ATE0;+CMEE=1;+CNMI=2,0"), "ATE0;+CMEE=1;+CNMI=2,0\r" + OK);
        for (const char* line : {"sms +7901 one", "sms INFO two", "sms +7902 three"})
            modem_.console(line);
        ASSERT_TRUE(modem_.waitForReport("from +7902 delivered"));
    }

    TempDir dir_;
    RunningModem modem_{fastModemOptions(dir_.pathText(), "store")};
    TestTerminal t_;
};

TEST_F(MessageStorage, ListsReadsAndDeletesInTextAndPduMode) {
    const std::pair<std::string, std::string> steps[] = {
        {"AT+CPMS?", "\r\n+CPMS: \"SM\",3,30,\"SM\",3,30,\"SM\",3,30\r\n"},
        {"AT+CMGF=1;+CMGR=2", "\r\n+CMGR: \"REC UNREAD\",\"INFO\",,\"<time>\"\r\ntwo\r\n"},
        {"AT+CMGL", "\r\n+CMGL: 1,\"REC UNREAD\",\"+7901\",,\"<time>\"\r\none\r\n"
                    "+CMGL: 3,\"REC UNREAD\",\"+7902\",,\"<time>\"\r\nthree\r\n"},
        {"AT+CMGL=\"REC UNREAD\"", ""},
        {"AT+CMGL=\"REC READ\"", "\r\n+CMGL: 1,\"REC READ\",\"+7901\",,\"<time>\"\r\none\r\n"
                                 "+CMGL: 2,\"REC READ\",\"INFO\",,\"<time>\"\r\ntwo\r\n"
                                 "+CMGL: 3,\"REC READ\",\"+7902\",,\"<time>\"\r\nthree\r\n"},
        {"AT+CMGD=2", ""},
        {"AT+CMGF=0;+CMGL=4", "\r\n+CMGL: 1,1,,18\r\n<pdu>\r\n+CMGL: 3,1,,20\r\n<pdu>\r\n"},
        {"AT+CMGL=0", ""},
        {"AT+CMGD=?", "\r\n+CMGD: (1,3),(0-4)\r\n"},
        {"AT+CMGD=1,1", ""},
        {"AT+CPMS=\"ME\",\"ME\",\"SM\"", "\r\n+CPMS: 0,100,0,100,0,30\r\n"},
        {"AT+CPMS?", "\r\n+CPMS: \"ME\",0,100,\"ME\",0,100,\"SM\",0,30\r\n"},
    };
    for (const auto& [command, answer] : steps)
        EXPECT_EQ(comparable(ask(t_, command)), answer + OK) << command;
}

struct StorageError {
    const char* command;
    const char* error;
};

TEST_F(MessageStorage, WrongIndexesAndParametersAreMessageServiceErrors) {
    const StorageError cases[] = {
        {"AT+CMGR=4", "+CMS ERROR: 321"},         {"AT+CMGR=31", "+CMS ERROR: 321"},
        {"AT+CMGD=31", "+CMS ERROR: 321"},        {"AT+CMGD=0", "+CMS ERROR: 321"},
        {"AT+CPMS=\"BM\"", "+CMS ERROR: 302"},    {"AT+CMGL=\"ALL\"", "+CMS ERROR: 304"},
        {"AT+CMGF=1;+CMGL=4", "+CMS ERROR: 305"}, {"AT+CMGL=\"NEW\"", "+CMS ERROR: 305"},
        {"AT+CMGS=\"\"", "+CMS ERROR: 305"},      {"AT+CMGF=0;+CMGS=3", "+CMS ERROR: 304"},
    };
    for (const auto& c : cases) {
        const std::string expected = std::string("\r\n") + c.error + "\r\n";
        EXPECT_EQ(ask(t_, c.command, expected), expected) << c.command;
    }
}

TEST_F(MessageStorage, ALongConsoleMessageArrivesInThreeNumberedParts) {
    ASSERT_EQ(ask(t_, "AT+CNMI=2,1"), OK);
    modem_.console("sms +7903 " + std::string(400, 'x'));
    for (int index : {4, 5, 6}) {
        const std::string line = "\r\n+CMTI: \"SM\"," + std::to_string(index) + "\r\n";
        EXPECT_EQ(t_.waitFor(line), line);
    }
    // The user data begins after the service centre (8 octets), the first octet, the originator
    // +7903 (4), PID, DCS, the time stamp (7) and UDL: its header is 05 00 03, the reference,
    // the total 03 and the part's number.
    for (int index : {4, 5, 6}) {
        const std::string answer = ask(t_, "AT+CMGR=" + std::to_string(index));
        const auto start = answer.find("\r\n", 2) + 2;
        const std::string pdu = answer.substr(start, answer.find("\r\n", start) - start);
        ASSERT_GE(pdu.size(), 58u) << answer;
        EXPECT_EQ(pdu.substr(16, 2), "44") << "a header follows: " << pdu;
        EXPECT_EQ(pdu.substr(46, 6), "050003") << pdu;
        EXPECT_EQ(pdu.substr(54, 4), "030" + std::to_string(index - 3)) << pdu;
    }
}

} // namespace
} // namespace simtest
