// Two complete instances joined back to back: the worked exchange byte for byte, then whole
// transfers over a simulated link, with damage and losses repaired by the repeat rules.
#include "TransferTestSupport.h"
#include "transfer/Cp1251Text.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/SimulatedLink.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;
using sim::SimulatedLink;

// Joins two FileTransfer instances, one sending and one receiving, either by hand or through a
// simulated link run on virtual timers. The worked exchange passes each written frame to the other
// side itself. It checks every frame, the timers, the saved file, the message and the sender's log
// exactly. LinkedPair routes each side's writes into the link and the link's output into the other
// side, and its runUntil fires timers until a condition holds. The remaining tests cover whole
// files by size, repeats after a damaged or lost frame, and how each side ends after a cancel or a
// dead link. They also send files made of the tags themselves.
std::string slice(const Bytes& data, std::size_t from, std::size_t count) {
    return std::string(data.begin() + static_cast<std::ptrdiff_t>(from),
                       data.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Hands bytes to a side as if they had been read from its port.
void deliver(FileTransfer& to, const Bytes& data) {
    to.processInput(data.data(), data.size());
}

TEST(WorkedExchange, ReportBinGoesOverTheWireAndIntoTheLogByteForByte) {
    ScratchDir senderDir;
    ScratchDir receiverDir;
    Recorder s;
    Recorder r;
    sim::VirtualTimers time;
    FileTransfer sender(s.host(), time, time, senderDir.path());
    FileTransfer receiver(r.host(), time, time, receiverDir.path());
    // Timers are found by the name they were made with; the test keeps references to the three the
    // sender uses.
    const auto& timers = time.find("FileNameSend");
    const Timer& fileNameSend = *timers[0];
    const Timer& fileDataSend = *time.find("FileDataSend")[0];
    const Timer& timerSendSession = *time.find("TimerSendSession")[0];
    const Bytes file = randomBytes(40000, 1);
    const auto path = senderDir.write("report.bin", file);

    // 1. The announcement.
    sender.sender().chooseSendFile(path);
    sender.sender().offer();
    ASSERT_EQ(s.writes.size(), 1u);
    const std::string announcement = "\x46\x4E\x46\x4E\x30"
                                     "\x72\x65\x70\x6F\x72\x74\x2E\x62\x69\x6E" +
                                     zeros(40) + "\x34\x30\x30\x30\x30" + zeros(15) + "\x46\x4E\x46\x4E\x31";
    EXPECT_EQ(text(s.writes[0]), announcement);
    EXPECT_TRUE(fileNameSend.active());
    // The sender waits 90 s for an answer to the announcement.
    EXPECT_EQ(fileNameSend.interval(), 90000ms);

    // 2. The offer is shown and accepted.
    deliver(receiver, s.writes[0]);
    EXPECT_EQ(receiver.receiver().window().name, "report.bin");
    EXPECT_EQ(receiver.receiver().window().size, "40000");
    receiver.receiver().acceptFile();
    // A 40000-byte file in packets of at most 32768 bytes needs two, of 32768 and 7232 bytes.
    EXPECT_EQ(receiver.receiver().expectedPackets(), 2);
    ASSERT_EQ(r.writes.size(), 1u);
    EXPECT_EQ(text(r.writes[0]), "\x46\x4F\x46\x4F\x30\x52\x45\x43\x45\x49\x56\x45\x4F\x4B\x46\x4F\x46\x4F\x31");
    // Accepting creates the hidden receiving file at once, before any data arrives.
    EXPECT_TRUE(receiverDir.exists(ScratchDir::receiving("report.bin")));

    // 3. Packet 1 on the next tick.
    deliver(sender, r.writes[0]);
    EXPECT_FALSE(fileNameSend.active());
    EXPECT_TRUE(fileDataSend.active());
    // Packet 1 goes out on the next timer tick after the acceptance is read, 10 ms of virtual
    // time, not during processInput.
    time.advance(10ms);
    ASSERT_EQ(s.writes.size(), 2u);
    const std::string packet1 = "\x44\x54\x44\x54\x30"
                                "\x31" +
                                zeros(9) + "\x33\x32\x37\x36\x38" + zeros(3) + slice(file, 0, 32768) +
                                "\x44\x54\x44\x54\x31";
    // 32768 data bytes plus 28 bytes framing them.
    EXPECT_EQ(s.writes[1].size(), 32796u);
    EXPECT_EQ(text(s.writes[1]), packet1);
    EXPECT_TRUE(timerSendSession.active());
    // Sending a packet starts the 90 s session timer.
    EXPECT_EQ(timerSendSession.interval(), 90000ms);

    // 4. Acknowledgement 1.
    deliver(receiver, s.writes[1]);
    ASSERT_EQ(r.writes.size(), 2u);
    EXPECT_EQ(text(r.writes[1]), "\x44\x4F\x44\x4F\x30\x31" + zeros(9) + "\x44\x4F\x44\x4F\x31");

    // 5. Packet 2, the last, 7260 bytes.
    deliver(sender, r.writes[1]);
    time.advance(10ms);
    ASSERT_EQ(s.writes.size(), 3u);
    const std::string packet2 = "\x44\x54\x44\x54\x30"
                                "\x32" +
                                zeros(9) + "\x37\x32\x33\x32" + zeros(4) + slice(file, 32768, 7232) +
                                "\x44\x54\x44\x54\x31";
    // The last packet carries the remaining 40000 - 32768 = 7232 bytes plus the same 28 bytes of
    // framing.
    EXPECT_EQ(s.writes[2].size(), 7260u);
    EXPECT_EQ(text(s.writes[2]), packet2);

    // 6. Acknowledgement 2 ends the reception.
    deliver(receiver, s.writes[2]);
    ASSERT_EQ(r.writes.size(), 3u);
    EXPECT_EQ(text(r.writes[2]), "\x44\x4F\x44\x4F\x30\x32" + zeros(9) + "\x44\x4F\x44\x4F\x31");
    EXPECT_FALSE(receiver.receiver().window().shown);
    // The second acknowledgement also closes the receiver's window, and the file lands under
    // ReseiveFile with its own name.
    EXPECT_EQ(receiverDir.read("ReseiveFile/report.bin"), file);

    // 7. The sender finishes.
    deliver(sender, r.writes[2]);
    EXPECT_FALSE(fileDataSend.active());
    EXPECT_FALSE(timerSendSession.active());
    EXPECT_FALSE(sender.sender().window().shown);
    time.advance(1000ms);
    // Another second of virtual time brings no writes from either side, so nothing is left waiting
    // to repeat.
    EXPECT_EQ(s.writes.size(), 3u);
    EXPECT_EQ(r.writes.size(), 3u);
    EXPECT_TRUE(s.messageTexts().empty());
    // Only 20 ms of virtual time has passed, so the reported time is 00:00:00; the sender shows no
    // message at all.
    EXPECT_EQ(r.messageTexts(),
              std::vector<std::string>{"Файл принят: ReseiveFile/report.bin, 40000 байт, время приема 00:00:00"});

    const std::string packetLine1 = "\xCF\xE0\xEA\xE5\xF2 \xB9: 1   "; // "Пакет №: 1   "
    const std::string packetLine2 = "\xCF\xE0\xEA\xE5\xF2 \xB9: 2   ";
    const std::string good = "\xC1\xC5\xC7 \xCE\xD8\xC8\xC1\xCE\xCA"; // "БЕЗ ОШИБОК"
    // The sender's log is in CP1251 and uses CR alone between lines. It holds the path and size,
    // then each packet's line twice with the no-errors text, then the end-of-transfer line.
    const std::string expectedLog = toCp1251("ИМЯ ФАЙЛА:   ") + path.string() + "   " + toCp1251("РАЗМЕР ФАЙЛА:   ") +
                                    "40000" + toCp1251(" байт") + "\r\r\r" + packetLine1 + packetLine1 + "\r" + good +
                                    "\r\r" + packetLine2 + packetLine2 + "\r" + good + "\r\r" +
                                    toCp1251("***КОНЕЦ ПЕРЕДАЧИ ФАЙЛА***") + "\r\r";
    EXPECT_EQ(text(senderDir.read("Logs/FileLog.atl")), expectedLog);
}

// Two instances on a simulated link, A sending to B.
class LinkedPair {
  public:
    // A's writes go into the link's end A and B's into end B. What the link hands out at end A is
    // fed to the sender, and what it hands out at end B to the receiver.
    explicit LinkedPair(double bytesPerSecond = 0, std::size_t chunk = 0) : link(time, bytesPerSecond, chunk) {
        a.onWrite = [this](const Bytes& w) { link.write(SimulatedLink::End::A, w.data(), w.size()); };
        b.onWrite = [this](const Bytes& w) { link.write(SimulatedLink::End::B, w.data(), w.size()); };
        link.connect(SimulatedLink::End::A,
                     [this](const std::uint8_t* d, std::size_t n) { sender.processInput(d, n); });
        link.connect(SimulatedLink::End::B,
                     [this](const std::uint8_t* d, std::size_t n) { receiver.processInput(d, n); });
    }

    // Offers the file, accepts it when the offer shows, runs until both ends are done or
    // `limit` of simulated time has passed.
    void transfer(const Bytes& file, Millis limit = 3600s) {
        sender.sender().chooseSendFile(aDir.write("payload.bin", file));
        sender.sender().offer();
        runUntil([this] { return receiver.receiver().window().shown; }, limit);
        receiver.receiver().acceptFile();
        runUntil([this] { return done(); }, limit);
    }
    // sentPackets() > 0 keeps the state before any packet has gone out from counting as done.
    bool done() { return !receiver.receiver().receiving() && !sender.sender().window().shown && sentPackets() > 0; }
    template <typename Predicate> void runUntil(Predicate predicate, Millis limit) {
        const Millis end = time.now() + limit;
        // Stops when the predicate holds, when limit has passed since the call, or when fireNext
        // returns false. Each pass fires one timer event, so the predicate is checked between
        // events.
        while (!predicate() && time.now() < end && time.fireNext()) {
        }
    }
    std::size_t sentPackets() const {
        std::size_t n = 0;
        // Counts every data frame A wrote, repeats included, by its "DTDT0" start.
        for (const Bytes& w : a.writes)
            n += text(w).starts_with("DTDT0");
        return n;
    }
    Bytes received() const { return bDir.read("ReseiveFile/payload.bin"); }

    // Declared before link, which is built from it. The FileTransfer members come last, so the
    // recorders and directories they are given already exist.
    sim::VirtualTimers time;
    SimulatedLink link;
    ScratchDir aDir;
    ScratchDir bDir;
    Recorder a;
    Recorder b;
    FileTransfer sender{a.host(), time, time, aDir.path()};
    FileTransfer receiver{b.host(), time, time, bDir.path()};
};

struct SizeCase {
    std::size_t size;
    std::vector<std::size_t> frames; // data packet frame sizes written
};

class TransferOfSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(TransferOfSize, ArrivesIdenticalInTheExpectedFrames) {
    // 11520 bytes per second, with deliveries cut into pieces of 4096 bytes.
    LinkedPair pair(11520, 4096);
    const Bytes file = randomBytes(GetParam().size, 3);
    pair.transfer(file);
    std::vector<std::size_t> frames;
    for (const Bytes& w : pair.a.writes) {
        if (text(w).starts_with("DTDT0"))
            frames.push_back(w.size());
    }
    EXPECT_EQ(frames, GetParam().frames);
    EXPECT_EQ(pair.received(), file);
    EXPECT_TRUE(pair.a.messageTexts().empty());
    ASSERT_EQ(pair.b.messageTexts().size(), 1u);
    EXPECT_TRUE(pair.b.messageTexts()[0].starts_with("Файл принят: ReseiveFile/payload.bin, " +
                                                     std::to_string(file.size()) + " байт, время приема 00:00:"))
        << pair.b.messageTexts()[0];
}

// Each data frame is its payload plus 28 bytes. One byte gives 29, 32768 gives 32796, and 65536
// gives two full frames. 40000 gives 32796 and 7232 + 28 = 7260.
INSTANTIATE_TEST_SUITE_P(Sizes, TransferOfSize,
                         ::testing::Values(SizeCase{1, {29}}, SizeCase{32768, {32796}}, SizeCase{65536, {32796, 32796}},
                                           SizeCase{40000, {32796, 7260}}),
                         [](const ::testing::TestParamInfo<SizeCase>& c) { return std::to_string(c.param.size); });

TEST(Exchange, AnEmptyFileIsAcceptedButNothingIsSent) {
    LinkedPair pair(11520);
    // With no packet sent, done() never holds, so the 10 s limit ends the run. Both sides report
    // the empty file, and the receiver still leaves an empty file under the final name.
    pair.transfer({}, 10s);
    EXPECT_EQ(pair.sentPackets(), 0u);
    EXPECT_EQ(pair.a.messageTexts(), std::vector<std::string>{"Файл пуст, размер = 0 байт"});
    EXPECT_EQ(pair.b.messageTexts(), std::vector<std::string>{"Файл пуст, размер = 0 байт"});
    EXPECT_TRUE(std::filesystem::exists(pair.bDir.path() / "ReseiveFile/payload.bin"));
    EXPECT_TRUE(pair.received().empty());
}

TEST(Exchange, AMegabyteOfRandomBytesArrivesIdentical) {
    LinkedPair pair(11520, 1024);
    const Bytes file = randomBytes(1 << 20, 11);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // 1 MiB is 32 packets of 32768 bytes, so any repeat would raise the count.
    EXPECT_EQ(pair.sentPackets(), 32u); // no repeat on an undamaged link
    EXPECT_TRUE(pair.a.messageTexts().empty());
}

TEST(Exchange, DeliveriesOfOneByteAtATimeCarryTheWholeTransfer) {
    // Deliveries of one byte each, so every frame is assembled across many processInput calls.
    LinkedPair pair(0, 1);
    const Bytes file = randomBytes(1000, 5);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
}

TEST(Exchange, APacketWithADamagedNumberIsRepairedByItsRepeat) {
    LinkedPair pair(11520, 4096);
    int packets = 0;
    // The filter may change a frame, and its result decides whether the frame goes on; here every
    // frame passes.
    pair.link.setFilter(SimulatedLink::End::A, [&](Bytes& w) {
        if (text(w).starts_with("DTDT0") && ++packets == 2)
            w[5] = '9'; // packet 2 arrives complete but numbered 9
        return true;
    });
    const Bytes file = randomBytes(3 * 32768 + 5, 8);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // 3 * 32768 + 5 bytes need four packets. The damaged one is sent again, making five, and the
    // sender counts one retry.
    EXPECT_EQ(pair.sentPackets(), 5u);
    EXPECT_EQ(pair.sender.sender().retryCount(), 1);
    EXPECT_TRUE(pair.a.messageTexts().empty());
}

TEST(Exchange, ALostAcknowledgementIsRepairedWithoutStoringThePacketTwice) {
    LinkedPair pair(11520, 4096);
    int acks = 0;
    // Returning false drops the frame, so only the first acknowledgement is lost.
    pair.link.setFilter(SimulatedLink::End::B,
                        [&](Bytes& w) { return !(text(w).starts_with("DODO0") && ++acks == 1); });
    const Bytes file = randomBytes(2 * 32768 + 100, 9);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // Three packets plus the one repeated after the lost acknowledgement make four. The received
    // file is still identical, so the repeat was not stored twice.
    EXPECT_EQ(pair.sentPackets(), 4u);
}

TEST(Exchange, ALostLastAcknowledgementIsRepairedAfterTheReceiverHasFinished) {
    LinkedPair pair(11520, 4096);
    int acks = 0;
    // The file takes two packets, so the second acknowledgement is the last one, lost after the
    // receiver has already finished.
    pair.link.setFilter(SimulatedLink::End::B,
                        [&](Bytes& w) { return !(text(w).starts_with("DODO0") && ++acks == 2); });
    const Bytes file = randomBytes(32768 + 100, 10);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // Two packets plus one repeat, and the sender still ends with its window closed.
    EXPECT_EQ(pair.sentPackets(), 3u);
    EXPECT_FALSE(pair.sender.sender().window().shown);
}

TEST(Exchange, APacketThatNeverCompletesIsReportedAndRepeated) {
    LinkedPair pair(11520, 4096);
    int packets = 0;
    pair.link.setFilter(SimulatedLink::End::A, [&](Bytes& w) {
        if (text(w).starts_with("DTDT0") && ++packets == 1)
            w.pop_back(); // the closing tag is damaged
        return true;
    });
    const Bytes file = randomBytes(40000, 12);
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // The receiver writes this error frame for the packet that never completed, and the repeat
    // still brings the whole file.
    EXPECT_NE(pair.b.wire().find("ERER0DATASENDERER1"), std::string::npos);
}

TEST(Exchange, ASenderThatCancelsLeavesTheReceiverToEndByItselfWithThePartItGot) {
    LinkedPair pair(11520, 4096);
    const Bytes file = randomBytes(3 * 32768, 13);
    pair.sender.sender().chooseSendFile(pair.aDir.write("payload.bin", file));
    pair.sender.sender().offer();
    pair.runUntil([&] { return pair.receiver.receiver().window().shown; }, 60s);
    pair.receiver.receiver().acceptFile();
    // Cancels once the receiver holds one packet of three, 32768 of the file's 98304 bytes.
    pair.runUntil([&] { return pair.receiver.receiver().receivedPackets() == 1; }, 60s);
    pair.sender.sender().cancelSending();
    const Millis cancelled = pair.time.now();
    pair.runUntil([&] { return !pair.receiver.receiver().receiving(); }, 3600s);
    // The receiver waits longer than a sender repeats, then tells its user.
    EXPECT_GE(pair.time.now() - cancelled, 4 * 90000ms);
    EXPECT_LE(pair.time.now() - cancelled, 4 * 90000ms + 60000ms);
    EXPECT_FALSE(pair.receiver.receiver().window().shown);
    EXPECT_EQ(pair.b.messageTexts(),
              std::vector<std::string>{"Прием файла не завершен: принято 32768 из 98304 байт.\n"
                                       "Принятая часть сохранена в файле ReseiveFile/payload.bin.part"});
    // The received part is kept under the ".part" name, and the final name is never created.
    EXPECT_EQ(pair.bDir.read("ReseiveFile/payload.bin.part"), Bytes(file.begin(), file.begin() + 32768));
    EXPECT_FALSE(std::filesystem::exists(pair.bDir.path() / "ReseiveFile/payload.bin"));
}

TEST(Exchange, ASenderThatGivesUpIsFollowedByTheReceiverWithinItsOwnTimeOut) {
    LinkedPair pair(11520, 4096);
    const Bytes file = randomBytes(3 * 32768, 14);
    bool linkDown = false;
    // Once linkDown is set, both filters drop every frame in each direction.
    pair.link.setFilter(SimulatedLink::End::A, [&](Bytes&) { return !linkDown; });
    pair.link.setFilter(SimulatedLink::End::B, [&](Bytes&) { return !linkDown; });
    pair.sender.sender().chooseSendFile(pair.aDir.write("payload.bin", file));
    pair.sender.sender().offer();
    pair.runUntil([&] { return pair.receiver.receiver().window().shown; }, 60s);
    pair.receiver.receiver().acceptFile();
    // Two packets, 65536 bytes, are in before the link goes down.
    pair.runUntil([&] { return pair.receiver.receiver().receivedPackets() == 2; }, 60s);
    linkDown = true;
    pair.runUntil([&] { return !pair.receiver.receiver().receiving() && !pair.sender.sender().window().shown; }, 3600s);
    // The sender gives up with the no-connection message, and the receiver reports the 65536 of
    // 98304 bytes it kept.
    EXPECT_EQ(pair.a.messageTexts(), std::vector<std::string>{"Нет соединения или нет ответа удаленной стороны"});
    ASSERT_EQ(pair.b.messageTexts().size(), 1u);
    EXPECT_TRUE(pair.b.messageTexts()[0].starts_with("Прием файла не завершен: принято 65536 из 98304 байт."))
        << pair.b.messageTexts()[0];
    EXPECT_EQ(pair.bDir.read("ReseiveFile/payload.bin.part"), Bytes(file.begin(), file.begin() + 65536));
}

// Files made of the protocol's own tags, over deliveries cut at many different places.
struct TagFileCase {
    std::size_t size;
    std::size_t chunk;
};

class TagFile : public ::testing::TestWithParam<TagFileCase> {};

TEST_P(TagFile, ArrivesIdenticalWithoutARepeat) {
    LinkedPair pair(11520, GetParam().chunk);
    // A payload made only of tag strings shows that data inside a packet is never taken for a tag.
    const std::string tags = "DTDT1DTDT0FNFN1FOFO1DODO1ERER1FNFN0DODO0";
    Bytes file;
    while (file.size() < GetParam().size)
        file.push_back(static_cast<std::uint8_t>(tags[file.size() % tags.size()]));
    pair.transfer(file);
    EXPECT_EQ(pair.received(), file);
    // (size + 32767) / 32768 rounds up: 2000 gives one packet, 40000 gives two and 70000 gives
    // three.
    EXPECT_EQ(pair.sentPackets(), (GetParam().size + 32767) / 32768) << "no packet was repeated";
    EXPECT_TRUE(pair.a.messageTexts().empty());
}

INSTANTIATE_TEST_SUITE_P(Chunks, TagFile,
                         ::testing::Values(TagFileCase{2000, 1}, TagFileCase{2000, 5}, TagFileCase{40000, 64},
                                           TagFileCase{70000, 4096}, TagFileCase{70000, 4093}),
                         [](const ::testing::TestParamInfo<TagFileCase>& c) {
                             return std::to_string(c.param.size) + "In" + std::to_string(c.param.chunk);
                         });

} // namespace
} // namespace transfer::test
