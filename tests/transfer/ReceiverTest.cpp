/*
 * Tests the receiving side of FileTransfer by feeding it framed bytes through processInput and
 * pressing the window's accept and refuse actions. Each test then checks what the Recorder caught
 * (wire writes, coloured prints, message texts), what the scratch folder holds and how the virtual
 * timers stand. Frames come from the helpers below, which pad every field to a fixed width with
 * zeros(). A reception writes into the ScratchDir::receiving file and moves it under its final
 * name only when the last packet arrives. A reception that ends early is kept as a ".part" file
 * under the first free numbered name.
 */
#include "TransferTestSupport.h"
#include "transfer/Cp1251Text.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

// The receiver's replies as they appear on the wire; tests compare rec.wire() with them.
const std::string Accept = "FOFO0RECEIVEOKFOFO1";
const std::string Refuse = "FOFO0RECEIVENOFOFO1";
// What a reception that ends unfinished says: the counts and the name the part was kept under.
std::string incomplete(std::size_t stored, std::size_t size, const std::string& part) {
    // For example, incomplete(32768, 40000, "report.bin.part") reads "принято 32768 из 40000 байт"
    // followed by the kept name.
    return "Прием файла не завершен: принято " + std::to_string(stored) + " из " + std::to_string(size) +
           " байт.\nПринятая часть сохранена в файле ReseiveFile/" + part;
}

// The message for a finished reception; the time is hh:mm:ss, so it is "00:00:00" in tests that
// never advance the virtual clock.
std::string done(const std::string& name, std::size_t size, const std::string& time) {
    return "Файл принят: ReseiveFile/" + name + ", " + std::to_string(size) + " байт, время приема " + time;
}

std::string announcement(const std::string& name, const std::string& size) {
    // The name is padded to 50 bytes and the size to 20, so the frame is always 80 bytes long. For
    // example, "a.bin" and "10" give 5 + 45 + 2 + 18 field bytes between the two 5-byte markers.
    // The subtractions are unsigned, so callers keep names within 50 bytes and sizes within 20.
    return "FNFN0" + name + zeros(50 - name.size()) + size + zeros(20 - size.size()) + "FNFN1";
}

std::string ack(int number) {
    const std::string digits = std::to_string(number);
    // The number field is padded to 10 bytes, so ack(1) is 20 bytes long.
    return "DODO0" + digits + zeros(10 - digits.size()) + "DODO1";
}

std::string packet(const std::string& number, const std::string& data) {
    const std::string length = std::to_string(data.size());
    // The header is 5 + 10 + 8 = 23 bytes before the data, followed by a 5-byte trailer. The
    // number is a string so that tests can send damaged numbers such as "1?".
    return "DTDT0" + number + zeros(10 - number.size()) + length + zeros(8 - length.size()) + data + "DTDT1";
}

class Receiver : public ::testing::Test {
  protected:
    // The receiving half of the one FileTransfer that each test drives.
    FileReceiver& receiver() { return transfer.receiver(); }
    void deliver(const std::string& data) {
        // Hands all the bytes to the transfer in one call, as if they had all arrived together
        // from the link.
        transfer.processInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    // Dereferences the lookup unchecked, so each name a test uses must be a timer that
    // VirtualTimers holds.
    const Timer& timer(std::string_view name) { return *time.timer(name); }
    void offerAndAccept(const std::string& name, std::size_t size) {
        deliver(announcement(name, std::to_string(size)));
        receiver().acceptFile();
        // Clearing drops the Accept reply and its print, so later checks see only what the packets
        // caused.
        rec.clear();
    }
    std::string received(const std::string& name) { return text(dir.read("ReseiveFile/" + name)); }
    // What a reception under way has written so far.
    std::string receiving(const std::string& name) { return text(dir.read(ScratchDir::receiving(name))); }
    std::vector<std::string> directoryEntries(const std::filesystem::path& path) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename().string());
        // directory_iterator yields entries in no fixed order, so the names are sorted before they
        // are compared with expected lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    // These members are constructed in declaration order, so the folder, recorder and timers all
    // exist before transfer is built from them.
    ScratchDir dir;
    Recorder rec;
    sim::VirtualTimers time;
    FileTransfer transfer{rec.host(), time, time, dir.path()};
    // A 40000-byte offer is one full 32768-byte packet plus a 7232-byte tail; a 65536-byte offer
    // is two full packets.
    const std::string full1 = std::string(32768, 'a');
    const std::string full2 = std::string(32768, 'b');
    const std::string tail = std::string(7232, 'c');
};

TEST_F(Receiver, AnAnnouncementShowsTheOfferedNameAndSize) {
    // The name goes out in CP1251 and the window shows it decoded. A complete frame leaves no
    // receive timer running and causes no reply.
    deliver(announcement(toCp1251("отчет.bin"), "40000"));
    const ReceiveWindow& w = receiver().window();
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.name, "отчет.bin");
    EXPECT_EQ(w.size, "40000");
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_FALSE(timer("TimerReceiveAll").active());
}

// The parameter is the change in frame length: -1 gives 79 bytes, +1 gives 81.
class WrongAnnouncementLength : public Receiver, public ::testing::WithParamInterface<int> {};

TEST_P(WrongAnnouncementLength, IsDroppedWithoutReply) {
    std::string frame = announcement("a.bin", "10");
    // Offset 60 lies in the size field's padding, so only the length changes while every marker
    // stays intact.
    if (GetParam() < 0)
        frame.erase(60, 1);
    else
        frame.insert(60, 1, '\0');
    deliver(frame);
    EXPECT_FALSE(receiver().window().shown);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_FALSE(timer("TimerReceiveAll").active());
}

INSTANTIATE_TEST_SUITE_P(SeventyNineOrEightyOne, WrongAnnouncementLength, ::testing::Values(-1, 1));

TEST_F(Receiver, AcceptingCreatesTheFileBesideItsNameAndAnswers) {
    deliver(announcement("report.bin", "40000"));
    receiver().acceptFile();
    // The acceptance goes out and is also printed in grey. The window reports 2 packets because
    // 40000 bytes needs one full packet and the 7232-byte tail.
    EXPECT_EQ(rec.wire(), Accept);
    ASSERT_EQ(rec.prints.size(), 1u);
    EXPECT_EQ(rec.prints[0].bytes, Accept);
    EXPECT_EQ(rec.prints[0].colour, (Rgb{128, 128, 128}));
    EXPECT_TRUE(dir.exists(ScratchDir::receiving("report.bin")));
    EXPECT_FALSE(dir.exists("ReseiveFile/report.bin")) << "named only once it is whole";
    EXPECT_EQ(receiver().window().packets, "2");
    EXPECT_EQ(receiver().window().gaugeMax, 2);
    EXPECT_TRUE(receiver().window().shown);
    EXPECT_TRUE(receiver().receiving());
}

TEST_F(Receiver, RefusingAnswersNoAndCreatesNothing) {
    deliver(announcement("report.bin", "40000"));
    receiver().refuseFile();
    EXPECT_EQ(rec.wire(), Refuse);
    EXPECT_FALSE(receiver().window().shown);
    EXPECT_TRUE(directoryEntries(dir.path() / "ReseiveFile").empty());
    EXPECT_TRUE(rec.messageTexts().empty());
}

// Size 3 makes the single packet "xyz" the last one, so the file is complete under the edited name
// at once.
TEST_F(Receiver, AnEditedNameIsTheOneStored) {
    deliver(announcement("report.bin", "3"));
    receiver().setNameText("renamed.bin");
    receiver().acceptFile();
    deliver(packet("1", "xyz"));
    EXPECT_EQ(received("renamed.bin"), "xyz");
}

struct NameCase {
    std::string offered;
    std::string stored;
};

class KeptName : public Receiver, public ::testing::WithParamInterface<NameCase> {};

// Only the text after the last '\\', '/' or ':' is kept. Nothing is created outside ReseiveFile,
// and the top folder holds only Logs and ReseiveFile. "..." is kept as it stands because it is
// neither "." nor "..".
TEST_P(KeptName, IsWhatFollowsTheLastSeparator) {
    deliver(announcement(GetParam().offered, "1"));
    receiver().acceptFile();
    EXPECT_TRUE(rec.messageTexts().empty());
    EXPECT_EQ(directoryEntries(dir.path() / "ReseiveFile"),
              std::vector<std::string>{ScratchDir::receiving(GetParam().stored).filename().string()});
    EXPECT_EQ(directoryEntries(dir.path()), (std::vector<std::string>{"Logs", "ReseiveFile"}));
}

INSTANTIATE_TEST_SUITE_P(Table, KeptName,
                         ::testing::Values(NameCase{"..\\x.bin", "x.bin"}, NameCase{"C:x.bin", "x.bin"},
                                           NameCase{"../../x.bin", "x.bin"}, NameCase{"a/b\\c:d.bin", "d.bin"},
                                           NameCase{"...", "..."}));

struct RefusedCase {
    std::string offered;
    std::string message;
};

class RefusedName : public Receiver, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedName, IsNotAcceptedAndNothingIsCreated) {
    // The placeholder announcement opens the window; the bad name then comes from the edit box.
    deliver(announcement("placeholder", "1"));
    receiver().setNameText(GetParam().offered);
    receiver().acceptFile();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{GetParam().message});
    EXPECT_EQ(rec.wire(), Refuse) << "the sender is told at once";
    EXPECT_TRUE(receiver().window().shown);
    EXPECT_FALSE(receiver().receiving());
    EXPECT_TRUE(directoryEntries(dir.path() / "ReseiveFile").empty());
    EXPECT_EQ(directoryEntries(dir.path()), (std::vector<std::string>{"Logs", "ReseiveFile"}));
}

const std::string Empty = "Файл не принят: имя файла пустое";
const std::string Dots = "Файл не принят: имя файла не может быть \".\" или \"..\"";
const std::string Control = "Файл не принят: имя файла содержит управляющие символы";

// "dir\\" and "C:" leave nothing after their last separator, and "a\\.." leaves "..". The Control
// cases cover a tab, byte 0x7f, a bell and a C1 control character written in UTF-8.
INSTANTIATE_TEST_SUITE_P(Table, RefusedName,
                         ::testing::Values(RefusedCase{"", Empty}, RefusedCase{"dir\\", Empty},
                                           RefusedCase{"C:", Empty}, RefusedCase{".", Dots}, RefusedCase{"..", Dots},
                                           RefusedCase{"a\\..", Dots}, RefusedCase{"a\tb.bin", Control},
                                           RefusedCase{"x\x7f", Control}, RefusedCase{"bell\a", Control},
                                           RefusedCase{"c1\xc2\x98.bin", Control}));

TEST_F(Receiver, AMissingReceiveDirectoryShowsTheSystemErrorAndSendsNothing) {
    // Removing the receive folder makes the open fail. The one message names the path, no
    // acceptance goes out and the window stays shown.
    std::filesystem::remove_all(dir.path() / "ReseiveFile");
    deliver(announcement("a.bin", "10"));
    receiver().acceptFile();
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_NE(rec.messageTexts()[0].find("ReseiveFile/a.bin"), std::string::npos);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_TRUE(receiver().window().shown);
}

// What stands under the offered name when it cannot be written: the acceptance fails as it
// always did, and whatever stands there is left as it is.
struct UnusableCase {
    std::string name;
    // Builds the obstacle at the target path; the second argument is a file outside the receive
    // folder that a symbolic link can point to.
    void (*make)(const std::filesystem::path& at, const std::filesystem::path& outside);
    // The errno whose strerror text the message is expected to end with.
    int error;
};

class UnusableName : public Receiver, public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableName, ShowsTheSystemErrorAndTouchesNothing) {
    const std::filesystem::path at = dir.path() / "ReseiveFile/x.bin";
    // A file outside ReseiveFile whose contents must survive, so a link at the target path cannot
    // lead writes out of the folder.
    const std::filesystem::path outside = dir.write("outside.bin", "not to be touched");
    GetParam().make(at, outside);
    deliver(announcement("x.bin", "10"));
    receiver().acceptFile();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"Не удалось открыть файл \"" + at.string() +
                                                           "\": " + std::strerror(GetParam().error)});
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_FALSE(receiver().receiving());
    // Only the obstacle remains; no working file is left behind beside it.
    EXPECT_EQ(directoryEntries(dir.path() / "ReseiveFile"), std::vector<std::string>{"x.bin"});
    EXPECT_EQ(text(dir.read("outside.bin")), "not to be touched");
}

// The name generator makes the test names read AFolder and ASymbolicLink; each case pairs its
// obstacle with the errno expected in the message.
INSTANTIATE_TEST_SUITE_P(
    Table, UnusableName,
    ::testing::Values(
        UnusableCase{"AFolder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }, EISDIR},
        UnusableCase{"ASymbolicLink",
                     [](const auto& at, const auto& outside) { std::filesystem::create_symlink(outside, at); }, ELOOP}),
    [](const ::testing::TestParamInfo<UnusableCase>& c) { return c.param.name; });

TEST_F(Receiver, ASizeThatIsNotANumberShowsTheConversionErrorAndSendsNothing) {
    // The size field is parsed only at acceptance, so the bad text shows up in the conversion
    // message there, and nothing is sent or created.
    deliver(announcement("a.bin", "12x"));
    receiver().acceptFile();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"'12x' не является целым числом"});
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_TRUE(directoryEntries(dir.path() / "ReseiveFile").empty());
}

TEST_F(Receiver, AnEmptyOfferIsStillAcceptedWithItsMessage) {
    // A zero size is still accepted, and the file appears under its final name at once. A later
    // refuseFile shows no incomplete message, since 0 of 0 bytes is nothing missing.
    deliver(announcement("empty.bin", "0"));
    receiver().acceptFile();
    EXPECT_EQ(rec.wire(), Accept);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"Файл пуст, размер = 0 байт"});
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "ReseiveFile/empty.bin"));
    EXPECT_TRUE(receiver().window().shown);
    receiver().refuseFile();
    EXPECT_EQ(rec.messageTexts().size(), 1u); // nothing was missing
}

TEST_F(Receiver, PacketsAreStoredAndAcknowledgedAndTheLastEndsTheReception) {
    // After packet 1, the working file holds its 32768 bytes and the window shows packet 1. Packet
    // 2, the tail, completes the 40000 bytes: the file is named, the window closes and the done
    // message shows a time of 00:00:00.
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    EXPECT_EQ(rec.wire(), ack(1));
    EXPECT_EQ(receiving("report.bin"), full1); // written as it arrives
    EXPECT_EQ(receiver().window().packet, "1");
    EXPECT_EQ(receiver().window().gaugePosition, 1);
    deliver(packet("2", tail));
    EXPECT_EQ(rec.wire(), ack(1) + ack(2));
    EXPECT_EQ(received("report.bin"), full1 + tail);
    EXPECT_FALSE(receiver().window().shown);
    EXPECT_FALSE(receiver().receiving());
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{done("report.bin", 40000, "00:00:00")});
}

TEST_F(Receiver, AFullLastPacketIsTakenWhenTheSizeIsAMultipleOfThePacket) {
    // 65536 is exactly two packets, so a full 32768-byte second packet is taken as the last one.
    offerAndAccept("big.bin", 65536);
    deliver(packet("1", full1));
    deliver(packet("2", full2));
    EXPECT_EQ(rec.wire(), ack(1) + ack(2));
    EXPECT_EQ(received("big.bin").size(), 65536u);
}

TEST_F(Receiver, APacketOfTheWrongLengthIsDroppedWithoutAcknowledgementOrDisplay) {
    // A packet must be 32768 bytes unless it is the last, which must be exactly the 7232-byte
    // tail. Both 32767 and 7233 bytes are dropped without an acknowledgement, a display update or
    // any write.
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1.substr(1)));
    deliver(packet("2", tail + "!")); // a last packet one byte too long
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_EQ(receiver().window().packet, "");
    EXPECT_EQ(receiving("report.bin"), "");
}

TEST_F(Receiver, APacketWithADamagedNumberIsShownButNotTakenAndItsRepeatIsTaken) {
    offerAndAccept("report.bin", 40000);
    // An unexpected number is shown in the window but is neither acknowledged nor stored, so the
    // sender's later repeat of "1" is taken normally.
    deliver(packet("7", full1));
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_EQ(receiver().window().packet, "7");
    deliver(packet("1?", full1));
    EXPECT_EQ(receiver().window().packet, "1?");
    deliver(packet("1", full1)); // the sender's repeat after its time-out
    EXPECT_EQ(rec.wire(), ack(1));
    deliver(packet("2", tail));
    EXPECT_EQ(rec.wire(), ack(1) + ack(2));
    EXPECT_EQ(received("report.bin"), full1 + tail);
}

TEST_F(Receiver, ARepeatAfterALostAcknowledgementIsAcknowledgedAgainAndNotStoredTwice) {
    // Three full packets (98304 bytes). A repeated packet 1 is acknowledged again, but its bytes
    // are written only once.
    offerAndAccept("three.bin", 3 * 32768);
    deliver(packet("1", full1));
    deliver(packet("1", full1));
    EXPECT_EQ(rec.wire(), ack(1) + ack(1));
    EXPECT_EQ(receiving("three.bin"), full1);
    deliver(packet("2", full2));
    EXPECT_EQ(rec.wire(), ack(1) + ack(1) + ack(2));
    EXPECT_EQ(receiving("three.bin"), full1 + full2);
}

TEST_F(Receiver, TheLastPacketRepeatedAfterTheEndIsAcknowledgedAgain) {
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    deliver(packet("2", tail));
    rec.clear();
    deliver(packet("2", tail));
    EXPECT_EQ(rec.wire(), ack(2));
    EXPECT_EQ(received("report.bin"), full1 + tail);
    // After the end, the repeat gets only its acknowledgement; rec.changes stays 0, so the window
    // is not touched.
    EXPECT_EQ(rec.changes, 0); // the closed window is not refilled
}

TEST_F(Receiver, PacketsBeforeAnyAcceptanceAreIgnored) {
    deliver(announcement("a.bin", "3"));
    // Without acceptFile, packets are neither stored nor acknowledged.
    deliver(packet("1", "abc"));
    EXPECT_TRUE(rec.writes.empty());
}

TEST_F(Receiver, CancellingMidReceptionKeepsWhatArrivedAndSaysItIsIncomplete) {
    // Cancelling sends Refuse and keeps the 32768 bytes received as report.bin.part. A later
    // packet 2 is neither acknowledged nor stored.
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    rec.clear();
    receiver().refuseFile();
    EXPECT_EQ(rec.wire(), Refuse);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{incomplete(32768, 40000, "report.bin.part")});
    EXPECT_FALSE(receiver().window().shown);
    EXPECT_EQ(received("report.bin.part"), full1);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "ReseiveFile/report.bin"));
    deliver(packet("2", tail));
    EXPECT_EQ(rec.wire(), Refuse);
    EXPECT_EQ(received("report.bin.part"), full1);
}

TEST_F(Receiver, AcceptingANewOfferEndsTheUnfinishedReception) {
    // Accepting the second offer first ends the first reception with its incomplete message; the
    // new reception then completes with its single 3-byte packet.
    offerAndAccept("first.bin", 40000);
    deliver(packet("1", full1));
    deliver(announcement("second.bin", "3"));
    rec.clear();
    receiver().acceptFile();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{incomplete(32768, 40000, "first.bin.part")});
    EXPECT_EQ(received("first.bin.part"), full1);
    deliver(packet("1", "xyz"));
    EXPECT_EQ(received("second.bin"), "xyz");
}

// Files of the user's in the receive folder when a reception of "x.bin" ends unfinished, and
// the name its part is kept under: the first free one.
struct EarlierFilesCase {
    // The test name shown for the case.
    std::string name;
    // Files already in ReseiveFile before the offer.
    std::vector<std::string> earlier;
    // The name the unfinished part is expected to get.
    std::string part;
};

class EarlierFiles : public Receiver, public ::testing::WithParamInterface<EarlierFilesCase> {
  protected:
    // Each earlier file gets contents of its own, so an overwrite of any of them would show.
    static std::string bytesOf(const std::string& file) { return "kept before as " + file; }
};

TEST_P(EarlierFiles, KeepTheirBytesAndThePartGetsAFreeName) {
    for (const std::string& file : GetParam().earlier)
        dir.write("ReseiveFile/" + file, bytesOf(file));
    offerAndAccept("x.bin", 40000);
    deliver(packet("1", full1));
    for (const std::string& file : GetParam().earlier)
        EXPECT_EQ(received(file), bytesOf(file)) << file << " while the reception runs";
    receiver().refuseFile();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{incomplete(32768, 40000, GetParam().part)});
    EXPECT_EQ(received(GetParam().part), full1);
    for (const std::string& file : GetParam().earlier)
        EXPECT_EQ(received(file), bytesOf(file)) << file;
    std::vector<std::string> all = GetParam().earlier;
    all.push_back(GetParam().part);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(directoryEntries(dir.path() / "ReseiveFile"), all) << "nothing else is left";
}

// The part takes "x.bin.part" if that name is free, and otherwise "x.bin.N.part" with the lowest
// free N from 1. OnlyASecondPart shows that a gap is filled rather than counting past the highest
// number. A finished x.bin does not count.
INSTANTIATE_TEST_SUITE_P(
    Table, EarlierFiles,
    ::testing::Values(EarlierFilesCase{"APart", {"x.bin.part"}, "x.bin.1.part"},
                      EarlierFilesCase{"AFinishedFile", {"x.bin"}, "x.bin.part"},
                      EarlierFilesCase{"Both", {"x.bin", "x.bin.part"}, "x.bin.1.part"},
                      EarlierFilesCase{"BothAndASecondPart", {"x.bin", "x.bin.part", "x.bin.1.part"}, "x.bin.2.part"},
                      EarlierFilesCase{"OnlyASecondPart", {"x.bin.1.part"}, "x.bin.part"}),
    [](const ::testing::TestParamInfo<EarlierFilesCase>& c) { return c.param.name; });

TEST_F(Receiver, AcceptingTheSameOfferTwiceMoreKeepsEachUnfinishedPartUnderItsOwnName) {
    // Each extra acceptance ends the reception under way: 32768 bytes go to x.bin.part, then an
    // empty x.bin.1.part is still kept. The third reception keeps running.
    offerAndAccept("x.bin", 40000);
    deliver(packet("1", full1));
    receiver().acceptFile();
    receiver().acceptFile();
    EXPECT_EQ(rec.messageTexts(),
              (std::vector<std::string>{incomplete(32768, 40000, "x.bin.part"), incomplete(0, 40000, "x.bin.1.part")}));
    EXPECT_EQ(received("x.bin.part"), full1);
    EXPECT_EQ(received("x.bin.1.part"), "");
    EXPECT_TRUE(receiver().receiving());
}

TEST_F(Receiver, AFileOfTheSameNameIsReplacedOnlyOnceTheReceptionIsWhole) {
    // The older file keeps its bytes until the last packet arrives, then it is replaced. No
    // working file is left beside it.
    dir.write("ReseiveFile/report.bin", "older");
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    EXPECT_EQ(received("report.bin"), "older");
    deliver(packet("2", tail));
    EXPECT_EQ(received("report.bin"), full1 + tail);
    EXPECT_EQ(directoryEntries(dir.path() / "ReseiveFile"), std::vector<std::string>{"report.bin"});
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{done("report.bin", 40000, "00:00:00")});
}

TEST_F(Receiver, TheFileIsUnderItsNameBeforeItsLastPacketIsAcknowledged) {
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    std::string atLastAck = "<no acknowledgement>";
    // onWrite fires for each frame written, and after this point only ack(2) is written. It
    // records what the final name holds at that moment, and the sentinel shows if no write
    // happened.
    rec.onWrite = [&](const Bytes&) { atLastAck = received("report.bin"); };
    deliver(packet("2", tail));
    EXPECT_EQ(rec.wire(), ack(1) + ack(2));
    EXPECT_TRUE(atLastAck == full1 + tail) << atLastAck.size() << " bytes under the name";
}

// Built without the fixture so that a unique_ptr can destroy the transfer mid-reception. Because
// x.bin.part already exists, the part lands in x.bin.1.part, the working file is removed and no
// message appears.
TEST(ReceiverClosing, MidReceptionKeepsThePartAsAnyOtherEndingWithoutAMessage) {
    ScratchDir dir;
    Recorder rec;
    sim::VirtualTimers time;
    auto closing = std::make_unique<FileTransfer>(rec.host(), time, time, dir.path());
    dir.write("ReseiveFile/x.bin.part", "kept before");
    const std::string offer = announcement("x.bin", "40000");
    const std::string first = packet("1", std::string(32768, 'a'));
    closing->processInput(reinterpret_cast<const std::uint8_t*>(offer.data()), offer.size());
    closing->receiver().acceptFile();
    closing->processInput(reinterpret_cast<const std::uint8_t*>(first.data()), first.size());
    closing.reset();
    EXPECT_EQ(text(dir.read("ReseiveFile/x.bin.part")), "kept before");
    EXPECT_EQ(text(dir.read("ReseiveFile/x.bin.1.part")), std::string(32768, 'a'));
    EXPECT_FALSE(dir.exists(ScratchDir::receiving("x.bin")));
    EXPECT_TRUE(rec.messageTexts().empty());
}

TEST_F(Receiver, ARepeatedAnnouncementRefreshesTheWindowWithoutTouchingTheReception) {
    offerAndAccept("report.bin", 40000);
    deliver(packet("1", full1));
    // A new announcement during a reception only changes the window; the packets still complete
    // report.bin.
    deliver(announcement("other.bin", "5"));
    EXPECT_EQ(receiver().window().name, "other.bin");
    EXPECT_TRUE(receiver().receiving());
    deliver(packet("2", tail));
    EXPECT_EQ(received("report.bin"), full1 + tail);
}

TEST_F(Receiver, AnAnnouncementThatDoesNotCompleteInTimeIsReported) {
    // An unfinished frame starts TimerReceiveAll at 60000 ms. Nothing happens at 59999 ms; at
    // 60000 ms the error frame goes out, printed in green, the assembler is emptied and the timer
    // stops.
    deliver("FNFN0abc");
    EXPECT_TRUE(timer("TimerReceiveAll").active());
    EXPECT_EQ(timer("TimerReceiveAll").interval(), 60000ms);
    time.advance(59999ms);
    EXPECT_TRUE(rec.writes.empty());
    time.advance(1ms);
    EXPECT_EQ(rec.wire(), "ERER0FILENAMEERER1");
    ASSERT_EQ(rec.prints.size(), 1u);
    EXPECT_EQ(rec.prints[0].colour, (Rgb{0, 128, 0}));
    EXPECT_EQ(transfer.assembler().length(), 0u);
    EXPECT_FALSE(transfer.assembler().anyOpen());
    EXPECT_FALSE(timer("TimerReceiveAll").active());
}

TEST_F(Receiver, APacketThatDoesNotCompleteInTimeIsReported) {
    offerAndAccept("report.bin", 40000);
    // Only the first 1000 bytes of packet 1 arrive; the time-out reports the data error, and the
    // full packet sent afterwards is still acknowledged.
    deliver(packet("1", full1).substr(0, 1000));
    time.advance(60000ms);
    EXPECT_EQ(rec.wire(), "ERER0DATASENDERER1");
    deliver(packet("1", full1));
    EXPECT_EQ(rec.wire(), "ERER0DATASENDERER1" + ack(1));
}

TEST_F(Receiver, AnOpenAcknowledgementIsNotReportedByTheReceiver) {
    // An open acknowledgement frame starts no receive timer. Even after 120 s nothing is sent, and
    // the frame is still open in the assembler.
    deliver("DODO0");
    EXPECT_FALSE(timer("TimerReceiveAll").active());
    time.advance(120000ms);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_TRUE(transfer.assembler().isOpen(frame::Type::PacketAck));
}

TEST_F(Receiver, TheElapsedTimeShownIsTheRealTime) {
    ASSERT_TRUE(transfer.setAnswerTimeout("1000000")); // the reception waits longer than the hour
    offerAndAccept("report.bin", 40000);
    // 3600 s + 61 s = 3661 s, which is 1 hour, 1 minute and 1 second.
    time.advance(3600s + 61s);
    EXPECT_EQ(receiver().window().elapsed, "01:01:01");
}

} // namespace
} // namespace transfer::test
