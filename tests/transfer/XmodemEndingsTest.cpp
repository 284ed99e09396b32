// Every wait of the XMODEM loader ends: a modem that stops answering, keeps refusing a block or
// cancels ends the upload with a message naming the file, and the tabs are usable again.
#include "TransferTestSupport.h"
#include "transfer/FirmwareGroup.h"
#include "transfer/FirmwareLoader.h"
#include "transfer/GroupList.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

#include <functional>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

// XMODEM control bytes the modem sends: acknowledge, refuse or request, and cancel.
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t CAN = 0x18;

class Endings : public ::testing::Test {
  protected:
    void reply(Bytes data) { loader.processInput(data.data(), data.size()); }
    // The modem's NAK, then "Прошить" with a file of `blocks` full blocks.
    std::filesystem::path start(std::size_t blocks) {
        reply({NAK});
        // A file of `blocks` times 128 bytes, from seed 3.
        const auto path = dir.write("fw.bin", randomBytes(blocks * 128, 3));
        loader.chooseFirmwareFile(path);
        loader.startFlashing();
        return path;
    }
    // After checking the end state and the single message, advances 600 s and sends NAK and ACK,
    // so that any timer or reply still able to write would show up.
    void expectEnded(const std::string& reason, int block, const std::filesystem::path& path) {
        EXPECT_FALSE(loader.flashing());
        EXPECT_TRUE(loader.tab().pageControlEnabled) << "the tabs are released";
        EXPECT_FALSE(loader.tab().gaugesVisible);
        ASSERT_EQ(rec.messageTexts().size(), 1u);
        EXPECT_EQ(rec.messageTexts()[0], reason + " (блок " + std::to_string(block) + ").\nФайл: " + path.string());
        const std::size_t writes = rec.writes.size();
        time.advance(600s);
        reply({NAK});
        reply({ACK});
        EXPECT_EQ(rec.writes.size(), writes) << "nothing goes out after the end";
    }

    // The loader needs neither Logs/ nor ReseiveFile/.
    ScratchDir dir{false};
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader{rec.host(), time, dir.path()};
};

TEST_F(Endings, AnUnansweredBlockOneIsSentAgainEveryTenSecondsThenTheUploadEnds) {
    const auto path = start(3);
    ASSERT_EQ(rec.writes.size(), 1u);
    const Bytes block1 = rec.writes[0];
    // Block 1 is repeated every 10 s, and the repeat counter is shown on the tab after each
    // repeat.
    for (int repeat = 1; repeat <= 10; ++repeat) {
        time.advance(9999ms);
        EXPECT_EQ(rec.writes.size(), static_cast<std::size_t>(repeat));
        time.advance(1ms);
        ASSERT_EQ(rec.writes.size(), static_cast<std::size_t>(repeat + 1));
        EXPECT_EQ(rec.writes.back(), block1);
        EXPECT_EQ(loader.tab().repeatText, std::to_string(repeat));
    }
    EXPECT_TRUE(loader.flashing());
    EXPECT_TRUE(rec.messageTexts().empty());
    // The eleventh silent interval, at 110 s, ends the upload.
    time.advance(10s);
    expectEnded("Прошивка прервана: модем не отвечает", 1, path);
}

TEST_F(Endings, AModemThatFallsSilentMidUploadEndsIt) {
    const auto path = start(5);
    reply({ACK});
    reply({ACK});
    // Two ACKs move the upload to block 3; eleven silent 10 s intervals then end it there.
    time.advance(110s);
    expectEnded("Прошивка прервана: модем не отвечает", 3, path);
}

TEST_F(Endings, ABlockRefusedElevenTimesEndsTheUpload) {
    const auto path = start(3);
    reply({ACK});
    // Ten refusals of block 2 are repeated; the eleventh ends the upload.
    for (int i = 0; i < 10; ++i)
        reply({NAK});
    EXPECT_TRUE(loader.flashing());
    reply({NAK});
    expectEnded("Прошивка прервана: модем не принимает блок", 2, path);
}

TEST_F(Endings, RepeatsAreCountedPerBlock) {
    start(4);
    // Ten refusals then an ACK on each of three blocks never reach the limit, because the count
    // starts again for each block.
    for (int block = 1; block <= 3; ++block) {
        for (int i = 0; i < 10; ++i)
            reply({NAK});
        reply({ACK});
    }
    EXPECT_TRUE(loader.flashing());
    EXPECT_TRUE(rec.messageTexts().empty());
}

struct CancelCase {
    std::string name;
    std::vector<Bytes> deliveries;
    bool cancels;
};

class Cancel : public Endings, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(Cancel, TwoCanBytesInARowEndTheUpload) {
    const auto path = start(3);
    for (const Bytes& delivery : GetParam().deliveries)
        reply(delivery);
    if (GetParam().cancels) {
        expectEnded("Прошивка прервана: модем отменил прием", 1, path);
    } else {
        EXPECT_TRUE(loader.flashing());
        EXPECT_TRUE(rec.messageTexts().empty());
    }
}

// The two CAN bytes must follow one another: across deliveries they count, but any byte between
// them resets the run.
INSTANTIATE_TEST_SUITE_P(Bytes, Cancel,
                         ::testing::Values(CancelCase{"InOneDelivery", {{CAN, CAN}}, true},
                                           CancelCase{"AcrossTwoDeliveries", {{CAN}, {CAN}}, true},
                                           CancelCase{"AfterOtherBytes", {{'x', CAN, CAN, ACK}}, true},
                                           CancelCase{"OneCanAlone", {{CAN}}, false},
                                           CancelCase{"TwoCanApart", {{CAN, 'x', CAN}}, false}),
                         [](const ::testing::TestParamInfo<CancelCase>& c) { return c.param.name; });

TEST_F(Endings, TheReplyTimeAndTheRepeatsCanBeSet) {
    // A 200 ms reply time with 2 repeats: block 1 goes out at 0, 200 and 400 ms, and the wait
    // ending at 600 ms ends the upload.
    loader.setLimits({200ms, 2});
    const auto path = start(2);
    time.advance(600ms);
    expectEnded("Прошивка прервана: модем не отвечает", 1, path);
}

TEST(GroupEndings, ALinkLostDuringTheSecondFileEndsTheGroupAndNamesThatFile) {
    ScratchDir dir(false);
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader(rec.host(), time, dir.path());
    FirmwareGroup group(loader, rec.host(), time);
    GroupList list;
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        list.push_back({dir.write(name, randomBytes(300, 1)).string(), true});
    group.startGroup(list);
    // The group starts its first file after this delay.
    time.advance(100ms);
    for (int i = 0; i < 3; ++i) {
        const Bytes ack{ACK};
        loader.processInput(ack.data(), 1);
    }
    ASSERT_FALSE(loader.flashing()) << "the first file is done";
    // After the first file ends, the group waits before loading the next file.
    time.advance(1100ms);
    ASSERT_TRUE(loader.flashing()) << "the second file started";
    loader.processInput(Bytes{ACK}.data(), 1);
    // The ACK has moved the second file to block 2, and each write from now on fails.
    rec.writeSucceeds = false; // the link is gone
    time.advance(600s);
    EXPECT_FALSE(loader.flashing());
    EXPECT_TRUE(loader.tab().pageControlEnabled);
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_EQ(rec.messageTexts()[0],
              "Прошивка прервана: ошибка записи в порт (блок 2).\nФайл группы 2 из 3: " + list[1].path);
    EXPECT_FALSE(group.running());
    rec.writeSucceeds = true;
    const std::size_t writes = rec.writes.size();
    time.advance(600s);
    EXPECT_EQ(rec.writes.size(), writes) << "the third file is not started";
}

TEST(GroupEndings, AModemThatFallsSilentDuringTheLastFileIsNamedToo) {
    ScratchDir dir(false);
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader(rec.host(), time, dir.path());
    FirmwareGroup group(loader, rec.host(), time);
    GroupList list;
    for (const char* name : {"a.bin", "b.bin"})
        list.push_back({dir.write(name, randomBytes(128, 2)).string(), true});
    group.startGroup(list);
    time.advance(100ms);
    loader.processInput(Bytes{ACK}.data(), 1);
    time.advance(1100ms);
    ASSERT_TRUE(loader.flashing());
    // The second and last file gets no reply, and the message names it as 2 of 2.
    time.advance(600s);
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_EQ(rec.messageTexts()[0],
              "Прошивка прервана: модем не отвечает (блок 1).\nФайл группы 2 из 2: " + list[1].path);
    EXPECT_TRUE(loader.tab().pageControlEnabled);
}

} // namespace
} // namespace transfer::test
