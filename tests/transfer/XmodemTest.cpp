/*
 * Drives the firmware loader through XMODEM exchanges with a modem played by the tests. The tests
 * feed replies such as NAK and ACK in through processInput, and the Recorder captures each block
 * written, each printed line and each message box. Time runs on virtual timers, so waits and the
 * pauses between group files move only when a test calls advance. expectedBlock builds each block
 * on its own, and the tests compare it byte for byte with what the loader wrote. The loader needs
 * the modem's first NAK before a chosen file can start, and the Loader fixture's start and upload
 * helpers keep that order.
 */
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

// XMODEM control bytes. SUB pads the unused data bytes of a file's last block.
constexpr std::uint8_t SOH = 0x01;
constexpr std::uint8_t EOT = 0x04;
constexpr std::uint8_t ACK = 0x06;
constexpr std::uint8_t NAK = 0x15;
constexpr std::uint8_t SUB = 0x1A;

// The block the modem expects for block index `index` (1-based) of `file`.
Bytes expectedBlock(const Bytes& file, std::size_t index) {
    // Header: SOH, then the block number modulo 256 and its complement to 255. For example, index
    // 256 gives 0 and 255, and index 257 gives 1 and 254.
    Bytes block{SOH, static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>(255 - index % 256)};
    unsigned sum = 0;
    for (std::size_t i = 0; i < 128; ++i) {
        // Offset in the file of data byte i of this block. Past the end of the file, SUB takes its
        // place, so block 3 of a 300-byte file holds 44 file bytes and 84 SUBs.
        const std::size_t at = (index - 1) * 128 + i;
        const std::uint8_t b = at < file.size() ? file[at] : SUB;
        block.push_back(b);
        sum += b;
    }
    // The checksum is the low byte of the sum of the 128 data bytes only; the three header bytes
    // are not added.
    block.push_back(static_cast<std::uint8_t>(sum % 256));
    return block;
}

class Loader : public ::testing::Test {
  protected:
    // Hands the bytes to the loader as one delivery from the modem, so several replies can arrive
    // together.
    void reply(Bytes data) { loader.processInput(data.data(), data.size()); }
    void reply(std::uint8_t byte) { reply(Bytes{byte}); }
    std::filesystem::path choose(const Bytes& file, const std::string& name = "fw.bin") {
        const auto path = dir.write(name, file);
        loader.chooseFirmwareFile(path);
        return path;
    }
    // The modem's first NAK, then "Прошить".
    void start(const Bytes& file) {
        // The modem's NAK comes first because the loader only becomes ready to flash after it.
        // TheFirstNakShowsTheModemIsReady checks that this NAK is what shows the flash button.
        reply(NAK);
        choose(file);
        loader.startFlashing();
    }
    // Acknowledges every block; returns what was written.
    std::vector<Bytes> upload(const Bytes& file) {
        start(file);
        // Each ACK makes the loader send the next block, and finally the EOT. The loop stops when
        // flashing() turns false, and the guard caps it at 100000 replies so a loader that never
        // ends fails the test instead of hanging it.
        for (int guard = 0; loader.flashing() && guard < 100000; ++guard)
            reply(ACK);
        return rec.writes;
    }

    // These are declared before loader because members are initialised in declaration order, and
    // the loader is built from rec.host(), time and dir.path().
    ScratchDir dir{false};
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader{rec.host(), time, dir.path()};
};

// The Loader fixture with a file size as its parameter.
class BlocksOfFile : public Loader, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(BlocksOfFile, CarryTheFileFilledWithSubAndTheirChecksums) {
    const Bytes file = randomBytes(GetParam(), static_cast<std::uint32_t>(GetParam()));
    const std::vector<Bytes> writes = upload(file);
    // Ceiling division: 1 or 128 bytes give one block, 129 give two, 300 give three. The one extra
    // write expected is the EOT.
    const std::size_t blocks = (GetParam() + 127) / 128;
    ASSERT_EQ(writes.size(), blocks + 1);
    for (std::size_t i = 1; i <= blocks; ++i)
        EXPECT_EQ(writes[i - 1], expectedBlock(file, i)) << "block " << i;
    EXPECT_EQ(writes.back(), Bytes{EOT});
}

// Sizes on both sides of the 128-byte block boundary, plus a partial third block.
INSTANTIATE_TEST_SUITE_P(Sizes, BlocksOfFile, ::testing::Values(1, 127, 128, 129, 256, 300));

TEST_F(Loader, ThreeHundredBytesEndWithFortyFourBytesAndEightyFourFillBytes) {
    const Bytes file(300, 0x01);
    const std::vector<Bytes> writes = upload(file);
    ASSERT_EQ(writes.size(), 4u);
    const Bytes& last = writes[2];
    // Data bytes sit at offsets 3 to 130. The first 44 (300 - 2*128) come from the file and the
    // next 84 are SUB.
    EXPECT_EQ(std::count(last.begin() + 3, last.begin() + 47, 0x01), 44);
    EXPECT_EQ(std::count(last.begin() + 47, last.begin() + 131, SUB), 84);
    // Checksum: 44 ones plus 84 times 0x1A is 44 + 2184 = 2228, and 2228 % 256 = 180.
    EXPECT_EQ(last[131], static_cast<std::uint8_t>((44 + 84 * 0x1A) % 256));
}

TEST_F(Loader, BlockNumbersWrapFrom255ToZero) {
    // Exactly 257 full blocks, so block 256 and the block after it exist; the 258 writes include
    // the EOT.
    const Bytes file = randomBytes(257 * 128, 4);
    const std::vector<Bytes> writes = upload(file);
    ASSERT_EQ(writes.size(), 258u);
    // writes[254] is block 255, the last number before the wrap.
    EXPECT_EQ(writes[254][1], 255);
    EXPECT_EQ(writes[254][2], 0);
    EXPECT_EQ(writes[255][1], 0); // block 256
    EXPECT_EQ(writes[255][2], 255);
    EXPECT_EQ(writes[256][1], 1); // block 257
    EXPECT_EQ(writes[256][2], 254);
}

TEST_F(Loader, TheFirstNakShowsTheModemIsReady) {
    reply(NAK);
    // The ready notice is one coloured line followed by a lone carriage return, and nothing goes
    // to the modem.
    ASSERT_EQ(rec.prints.size(), 2u);
    EXPECT_EQ(rec.prints[0].bytes,
              "\xCC\xCE\xC4\xC5\xCC \xC3\xCE\xD2\xCE\xC2 \xCA \xCF\xD0\xCE\xD8\xC8\xC2\xCA\xC5...");
    EXPECT_EQ(rec.prints[0].colour, (Rgb{193, 98, 28}));
    EXPECT_EQ(rec.prints[1].bytes, "\r");
    EXPECT_TRUE(loader.tab().flashButtonVisible);
    EXPECT_TRUE(loader.tab().groupButtonVisible);
    EXPECT_TRUE(rec.writes.empty());
}

TEST_F(Loader, ALoneCIsIgnored) {
    // A lone 'C' is neither the ready sign before a start nor a reply during one, so it causes no
    // print, no button and no write.
    reply(Bytes{'C'});
    EXPECT_TRUE(rec.prints.empty());
    EXPECT_FALSE(loader.tab().flashButtonVisible);
    start(Bytes(200, 7));
    // Drops the start's writes and prints so that only what the later 'C' causes is checked.
    rec.clear();
    reply(Bytes{'C'});
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_TRUE(rec.prints.empty());
}

TEST_F(Loader, StartingSendsBlockOneAtOnceAndLocksTheTabs) {
    const Bytes file = randomBytes(1000, 2);
    reply(NAK);
    const auto path = choose(file);
    rec.clear();
    // Block 1 goes out inside startFlashing, without waiting for another NAK.
    EXPECT_TRUE(loader.startFlashing());
    ASSERT_EQ(rec.writes.size(), 1u);
    EXPECT_EQ(rec.writes[0], expectedBlock(file, 1));
    const FirmwareTab& tab = loader.tab();
    EXPECT_FALSE(tab.pageControlEnabled);
    // 1000 bytes make 8 blocks: 7 full blocks (896 bytes) and one holding 104 bytes.
    EXPECT_EQ(tab.totalText, "8");
    EXPECT_EQ(tab.sentText, "1");
    EXPECT_TRUE(tab.gaugesVisible);
    EXPECT_EQ(tab.blockGaugeMax, 8);
    EXPECT_EQ(tab.repeatText, "");
    ASSERT_EQ(rec.prints.size(), 4u);
    EXPECT_EQ(rec.prints[0].colour, (Rgb{0, 0, 255}));
    EXPECT_EQ(rec.prints[2].bytes, "\xD4\xC0\xC9\xCB: " + path.string());
    EXPECT_EQ(rec.prints[2].colour, (Rgb{128, 0, 128}));
}

TEST_F(Loader, ANakForBlockOneRepeatsItLikeAnyOtherBlock) {
    const Bytes file = randomBytes(1000, 3);
    start(file);
    rec.clear();
    // A NAK right after the start repeats block 1 and is counted as a repeat, the same as for any
    // later block.
    reply(NAK);
    ASSERT_EQ(rec.writes.size(), 1u);
    EXPECT_EQ(rec.writes[0], expectedBlock(file, 1));
    EXPECT_EQ(loader.tab().repeatText, "1");
    reply(ACK);
    EXPECT_EQ(rec.writes.back(), expectedBlock(file, 2));
}

TEST_F(Loader, NakThenAckInOneDeliveryCountsAsAck) {
    const Bytes file = randomBytes(1000, 5);
    start(file);
    // When an ACK is in the delivery, it decides, whatever NAKs or other bytes come before or
    // after it. Block 2 goes out once and no repeat is counted.
    reply(Bytes{NAK, 'x', ACK, NAK});
    ASSERT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(rec.writes[1], expectedBlock(file, 2));
    EXPECT_EQ(loader.tab().repeatText, "");
}

TEST_F(Loader, ANakAfterTheFirstAckRepeatsTheSameBlockAndCountsTheRepeats) {
    const Bytes file = randomBytes(1000, 6);
    start(file);
    reply(ACK);
    // A plain ACK leaves the repeat counter empty.
    EXPECT_EQ(loader.tab().repeatText, "");
    rec.clear();
    reply(NAK);
    ASSERT_EQ(rec.writes.size(), 1u);
    EXPECT_EQ(rec.writes[0], expectedBlock(file, 2));
    EXPECT_EQ(loader.tab().repeatText, "1");
    EXPECT_EQ(rec.prints[0].bytes, "\xCF\xCE\xC2\xD2\xCE\xD0 \xCF\xC0\xCA\xC5\xD2\xC0...");
    EXPECT_EQ(rec.prints[0].colour, (Rgb{255, 0, 0}));
    // Each further NAK sends the same block again and raises the count by one.
    reply(NAK);
    EXPECT_EQ(rec.writes[1], expectedBlock(file, 2));
    EXPECT_EQ(loader.tab().repeatText, "2");
    reply(ACK);
    EXPECT_EQ(rec.writes[2], expectedBlock(file, 3));
}

TEST_F(Loader, ExactlyOneEotFollowsTheLastAckAndALaterAckChangesNothing) {
    upload(Bytes(200, 9));
    ASSERT_EQ(rec.writes.back(), Bytes{EOT});
    const std::size_t written = rec.writes.size();
    // ACKs after the EOT, such as the modem's answer to it, write nothing more.
    reply(ACK);
    reply(ACK);
    EXPECT_EQ(rec.writes.size(), written);
    const FirmwareTab& tab = loader.tab();
    EXPECT_TRUE(tab.pageControlEnabled);
    EXPECT_FALSE(tab.flashButtonVisible);
    EXPECT_TRUE(tab.groupButtonVisible);
    EXPECT_FALSE(tab.gaugesVisible);
    EXPECT_EQ(tab.fileText, "");
    EXPECT_EQ(tab.sizeText, "");
    EXPECT_EQ(tab.sentText, "");
    EXPECT_EQ(tab.totalText, "");
    EXPECT_NE(rec.screen().find(
                  "\xCF\xD0\xCE\xD8\xC8\xC2\xCA\xC0 \xCC\xCE\xC4\xC5\xCC\xC0 \xC7\xC0\xC2\xC5\xD0\xD8\xC5\xCD\xC0\r"),
              std::string::npos); // "ПРОШИВКА МОДЕМА ЗАВЕРШЕНА"
}

TEST_F(Loader, AFailedWriteEndsTheUploadWithItsMessageAndReleasesTheTabs) {
    const Bytes file = randomBytes(1000, 7);
    reply(NAK);
    const auto path = choose(file);
    loader.startFlashing();
    // From here the recorder refuses writes, so the ACK makes the loader try block 2 and fail.
    rec.writeSucceeds = false;
    reply(ACK);
    EXPECT_EQ(rec.messageTexts(),
              std::vector<std::string>{"Прошивка прервана: ошибка записи в порт (блок 2).\nФайл: " + path.string()});
    EXPECT_FALSE(loader.flashing());
    EXPECT_TRUE(loader.tab().pageControlEnabled);
    rec.writeSucceeds = true;
    // With writes working again, neither a late ACK nor a minute of virtual time sends anything,
    // so no timer left running restarts the upload.
    reply(ACK);
    time.advance(60s);
    EXPECT_EQ(rec.writes.size(), 2u) << "block 1 and the refused block 2; nothing more goes out";
}

TEST_F(Loader, EnteringTheTabEmptiesNameSizeAndRepeats) {
    choose(Bytes(10, 1));
    // Entering the tab empties the file name and size that chooseFirmwareFile had just filled.
    loader.enterTab();
    EXPECT_EQ(loader.tab().fileText, "");
    EXPECT_EQ(loader.tab().sizeText, "");
    EXPECT_EQ(loader.tab().repeatText, "");
}

// Each row: what the user does, and the one message it must show.
struct FailureCase {
    // Also used as the test's name suffix by the naming lambda of the suite.
    std::string name;
    // Acts on a fresh loader and group, and can write files into the scratch directory.
    std::function<void(FirmwareLoader&, FirmwareGroup&, const ScratchDir&)> action;
    std::string message;
    bool systemText = false; // the system's text: only its path is checked
};

class FailureTable : public ::testing::TestWithParam<FailureCase> {};

TEST_P(FailureTable, ShowsItsMessage) {
    ScratchDir dir(false);
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader(rec.host(), time, dir.path());
    // The group runs on the same loader and recorder, so group failures and single-file failures
    // are counted in the same message list.
    FirmwareGroup group(loader, rec.host(), time);
    GetParam().action(loader, group, dir);
    // Lets any timer armed by the action fire before the messages are counted.
    time.advance(200ms);
    // Each failure must raise exactly one message box, with no duplicate.
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    if (GetParam().systemText)
        EXPECT_NE(rec.messageTexts()[0].find(GetParam().message), std::string::npos) << rec.messageTexts()[0];
    else
        EXPECT_EQ(rec.messageTexts()[0], GetParam().message);
    // After any failure the tabs stay usable and nothing has gone to the modem.
    EXPECT_TRUE(loader.tab().pageControlEnabled);
    EXPECT_TRUE(rec.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(Messages, FailureTable,
                         ::testing::Values(FailureCase{"NoFile", [](auto& l, auto&, auto&) { l.startFlashing(); },
                                                       "Не выбран файл для прошивки"},
                                           FailureCase{"EmptyFile",
                                                       [](auto& l, auto&, auto& d) {
                                                           // The file exists but has zero bytes, so
                                                           // startFlashing must refuse it.
                                                           l.chooseFirmwareFile(d.write("e.bin", Bytes{}));
                                                           l.startFlashing();
                                                       },
                                                       "Файл пуст, размер = 0 байт"},
                                           FailureCase{"GroupOfEmptyList",
                                                       [](auto&, auto& g, auto&) { g.startGroup({}); }, "Список пуст"},
                                           FailureCase{"GroupWithNothingTicked",
                                                       [](auto&, auto& g, auto&) {
                                                           g.startGroup({{"a", false}, {"b", false}});
                                                       },
                                                       "Нет выбраныых файлов"},
                                           FailureCase{"GroupFileMissing",
                                                       [](auto&, auto& g, auto& d) {
                                                           g.startGroup({{(d.path() / "gone.bin").string(), true}});
                                                       },
                                                       "gone.bin", true},
                                           FailureCase{"SingleFileMissing",
                                                       [](auto& l, auto&, auto& d) {
                                                           // Setting the name and size boxes directly points
                                                           // the loader at a path that does not exist, without
                                                           // going through chooseFirmwareFile.
                                                           l.setFileText((d.path() / "gone.bin").string());
                                                           l.setSizeText("10");
                                                           l.startFlashing();
                                                       },
                                                       "gone.bin", true}),
                         [](const ::testing::TestParamInfo<FailureCase>& c) { return c.param.name; });

TEST(GroupListOperations, RemovingFromAnEmptyListSaysTheListIsEmpty) {
    GroupList list;
    // removeTickedFiles returns the message text when it cannot act, and nullopt when it has
    // removed entries.
    EXPECT_EQ(removeTickedFiles(list), std::optional<std::string_view>("Список пуст"));
}

TEST(GroupListOperations, RemovingTheSecondAndFourthTickedEntriesKeepsTheOthersInOrder) {
    GroupList list;
    // addGroupFile appends entries unticked, as the next check shows.
    for (const char* path : {"one", "two", "three", "four", "five"})
        addGroupFile(list, path);
    EXPECT_FALSE(list[0].ticked);
    list[1].ticked = true;
    list[3].ticked = true;
    EXPECT_EQ(removeTickedFiles(list), std::nullopt);
    // Only the ticked entries are gone, and the survivors keep their relative order.
    EXPECT_EQ(list, (GroupList{{"one", false}, {"three", false}, {"five", false}}));
}

TEST(FirmwareGroupUpload, ThreeTickedFilesGoInListOrderAboutASecondApart) {
    ScratchDir dir(false);
    Recorder rec;
    sim::VirtualTimers time;
    FirmwareLoader loader(rec.host(), time, dir.path());
    FirmwareGroup group(loader, rec.host(), time);
    std::vector<Bytes> files;
    GroupList list;
    for (int i = 0; i < 4; ++i) {
        // Files of 200, 300, 400 and 500 bytes. Only the entry at index 1 is left unticked, so
        // files 0, 2 and 3 should go out.
        files.push_back(randomBytes(200 + 100 * static_cast<std::size_t>(i), 20 + static_cast<std::uint32_t>(i)));
        list.push_back({dir.write("f" + std::to_string(i), files.back()).string(), i != 1});
    }
    group.startGroup(list);
    const std::vector<std::size_t> expectedOrder = {0, 2, 3};
    for (std::size_t n = 0; n < expectedOrder.size(); ++n) {
        const Bytes& file = files[expectedOrder[n]];
        rec.clear();
        const Millis before = time.now();
        // Steps virtual time 10 ms at a time until block 1 of the next file appears, giving up
        // after 5 s.
        while (rec.writes.empty() && time.now() - before < 5s)
            time.advance(10ms);
        ASSERT_EQ(rec.writes.size(), 1u) << "file " << n;
        EXPECT_EQ(rec.writes[0], expectedBlock(file, 1)) << "file " << n;
        if (n > 0) {
            // Between files the group pauses about a second: at least 1000 ms, and at most 1110 ms
            // with the 10 ms steps.
            EXPECT_GE(time.now() - before, 1000ms);
            EXPECT_LE(time.now() - before, 1110ms);
        }
        while (loader.flashing()) {
            // One ACK per delivery until the file's upload has ended.
            Bytes ack{ACK};
            loader.processInput(ack.data(), 1);
        }
        EXPECT_EQ(rec.writes.back(), Bytes{EOT});
    }
    rec.clear();
    // Once the last ticked file is done, 5 more seconds bring no write and the group reports
    // itself stopped.
    time.advance(5s);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_FALSE(group.running());
}

} // namespace
} // namespace transfer::test
