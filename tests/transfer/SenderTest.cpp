/*
 * Tests the file sender of FileTransfer against a recording console and virtual timers, so that
 * each port write, terminal print, message box and timer can be checked, and the clock can be
 * moved on step by step. A test picks a file from a scratch directory and offers it. It then feeds
 * the remote side's replies through processInput and advances the virtual time to fire three
 * timers: the answer timeout (FileNameSend), the packet pump (FileDataSend) and the per-packet
 * timeout (TimerSendSession). After each step it reads back the retry count, the assembler state,
 * the send window and the log file. The fixture builds the directory, recorder and timers before
 * the FileTransfer that takes them.
 */
#include "TransferTestSupport.h"
#include "transfer/Cp1251Text.h"
#include "transfer/FileTransfer.h"
#include "transfer/sim/VirtualTimers.h"

#include <gtest/gtest.h>

namespace transfer::test {
namespace {

using namespace std::chrono_literals;

// Answer frames to an offer: an opening tag, a word and a closing tag, always delivered whole
// here.
const std::string Accept = "FOFO0RECEIVEOKFOFO1";
const std::string Refuse = "FOFO0RECEIVENOFOFO1";
const std::string NoAnswer = "Нет соединения или нет ответа удаленной стороны";
const std::string WriteFailed = std::string("O") + "шибка записи в порт"; // a Latin O

// Builds the acknowledgement of packet `number`, whose digits are padded with zero bytes to a
// ten-byte field; ack(12) is "DODO0", "12", eight zeros and "DODO1", 20 bytes in all.
std::string ack(int number) {
    const std::string digits = std::to_string(number);
    return "DODO0" + digits + zeros(10 - digits.size()) + "DODO1";
}

// The first 23 bytes of a data packet: a 5-byte tag, a 10-byte number field and an 8-byte length
// field, each padded with zeros; packetHead(2, 7232) is "DTDT0", "2" with nine zeros, then "7232"
// with four zeros.
std::string packetHead(int number, int length) {
    const std::string n = std::to_string(number);
    const std::string l = std::to_string(length);
    return "DTDT0" + n + zeros(10 - n.size()) + l + zeros(8 - l.size());
}

class Sender : public ::testing::Test {
  protected:
    FileSender& sender() { return transfer.sender(); }
    // Hands bytes to the transfer as if they had come from the port, the same path a remote reply
    // takes.
    void deliver(const std::string& data) {
        transfer.processInput(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
    }
    // Dereferences the lookup, so the name must be one the transfer created.
    const Timer& timer(std::string_view name) { return *time.timer(name); }
    // The file holds `size` pseudo-random bytes from seed 7, and choosing it fills the announced
    // name and size fields.
    std::filesystem::path choose(const std::string& name, std::size_t size) {
        const auto path = dir.write(name, randomBytes(size, 7));
        sender().chooseSendFile(path);
        return path;
    }
    // Offers a file of `size` bytes, accepts it and clears the record.
    void startTransfer(std::size_t size) {
        // The offer and the acceptance happen before rec.clear, so a caller sees only the packet
        // traffic and what follows it.
        choose("data.bin", size);
        sender().offer();
        deliver(Accept);
        rec.clear();
    }
    // The log is written in CP1251, so tests compare it with toCp1251 of the expected text.
    std::string log() { return text(dir.read("Logs/FileLog.atl")); }

    ScratchDir dir;
    Recorder rec;
    sim::VirtualTimers time;
    // Declared last so that the recorder, timers and directory it uses already exist when it is
    // built.
    FileTransfer transfer{rec.host(), time, time, dir.path()};
};

TEST_F(Sender, AFortyEightByteNameFillsTheNameFieldAndTheSizeIsRead) {
    // 44 letters plus ".bin" make 48 bytes; the 50-byte name field keeps two zero bytes after it,
    // and the size takes 4 of its 20 bytes.
    const std::string name = std::string(44, 'n') + ".bin";
    choose(name, 1234);
    EXPECT_TRUE(rec.messageTexts().empty());
    const auto& field = sender().announcedName();
    EXPECT_EQ(std::string(field.begin(), field.end()), name + zeros(2));
    EXPECT_EQ(sender().tab().sizeText, "1234");
    const auto& size = sender().announcedSize();
    EXPECT_EQ(std::string(size.begin(), size.end()), "1234" + zeros(16));
    ASSERT_EQ(rec.prints.size(), 2u);
    EXPECT_EQ(rec.prints[0].bytes, name + zeros(2));
    EXPECT_EQ(rec.prints[1].bytes, "1234" + zeros(16));
    EXPECT_EQ(rec.prints[0].colour, (Rgb{0, 0, 0}));
}

TEST_F(Sender, AFortyNineByteNameIsRefusedAndTheOldSizeTextIsAnnounced) {
    choose("first.bin", 123);
    rec.clear();
    // 45 letters plus ".bin" make 49 bytes, which is refused: the name field is left all zeros and
    // the size text stays at the earlier file's "123".
    choose(std::string(45, 'n') + ".bin", 999);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"Превышена дллинна имени файла"});
    const auto& field = sender().announcedName();
    EXPECT_EQ(std::string(field.begin(), field.end()), zeros(50));
    EXPECT_EQ(sender().tab().sizeText, "123");
    const auto& size = sender().announcedSize();
    EXPECT_EQ(std::string(size.begin(), size.end()), "123" + zeros(17));
}

TEST_F(Sender, ANameIsMeasuredInSingleByteCharacters) {
    // In UTF-8 this name is far longer than 48 bytes, yet it is accepted because its length is
    // measured after conversion to CP1251, one byte per letter.
    const std::string cyrillic = "отчет_за_декабрь_по_линиям_связи_номер_четыре.da"; // 48 letters
    choose(cyrillic, 5);
    EXPECT_TRUE(rec.messageTexts().empty());
    const auto& field = sender().announcedName();
    EXPECT_EQ(std::string(field.begin(), field.begin() + 48), toCp1251(cyrillic));
}

TEST_F(Sender, OfferWithoutAFileShowsItsMessageAndSendsNothing) {
    sender().offer();
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"Не выбран файл для передачи"});
    EXPECT_TRUE(rec.writes.empty());
}

TEST_F(Sender, OfferEchoesTheAnnouncementWithoutItsClosingTagAndArmsTheAnswerTimeout) {
    choose("a.bin", 40000);
    rec.clear();
    sender().offer();
    // 5 + 50 + 20 + 5 = 80 bytes; the grey echo shows the first 75 bytes, with five zero bytes in
    // place of the closing tag.
    const std::string expected = "FNFN0" + std::string("a.bin") + zeros(45) + "40000" + zeros(15) + "FNFN1";
    EXPECT_EQ(rec.wire(), expected);
    ASSERT_EQ(rec.prints.size(), 1u);
    EXPECT_EQ(rec.prints[0].bytes, expected.substr(0, 75) + zeros(5));
    EXPECT_EQ(rec.prints[0].colour, (Rgb{128, 128, 128}));
    EXPECT_TRUE(timer("FileNameSend").active());
    EXPECT_EQ(timer("FileNameSend").interval(), 90000ms);
}

TEST_F(Sender, WithNoAnswerTheAnnouncementIsWrittenFourTimesThenTheSenderGivesUp) {
    choose("a.bin", 10);
    sender().offer();
    // Writes happen at 0, 90, 180 and 270 s; each is one interval after the last, never a
    // millisecond sooner.
    for (int repeat = 1; repeat <= 3; ++repeat) {
        time.advance(89999ms);
        EXPECT_EQ(rec.writes.size(), static_cast<std::size_t>(repeat));
        time.advance(1ms);
        EXPECT_EQ(rec.writes.size(), static_cast<std::size_t>(repeat + 1));
        EXPECT_EQ(rec.writes.back(), rec.writes.front());
    }
    EXPECT_TRUE(rec.messageTexts().empty());
    // The fourth timeout, at 360 s, writes nothing more: it shows NoAnswer, stops the timer and
    // resets the retry count.
    time.advance(90000ms);
    EXPECT_EQ(rec.writes.size(), 4u);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{NoAnswer});
    EXPECT_FALSE(timer("FileNameSend").active());
    EXPECT_EQ(sender().retryCount(), 0);
}

TEST_F(Sender, PartOfAnAnswerHeldAtTheTimeOutIsDroppedAndTheRepeatIsNotCounted) {
    choose("a.bin", 10);
    sender().offer();
    // A partial answer is still held when the timeout fires; the repeat goes out, the partial
    // bytes are discarded and the retry count stays 0.
    deliver("FOFO0RECE");
    time.advance(90000ms);
    EXPECT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(transfer.assembler().length(), 0u);
    EXPECT_FALSE(transfer.assembler().isOpen(frame::Type::Answer));
    EXPECT_EQ(sender().retryCount(), 0);
}

TEST_F(Sender, AFileNameReportRepeatsTheAnnouncementAtOnceWithoutCounting) {
    choose("a.bin", 10);
    sender().offer();
    time.advance(90000ms);
    EXPECT_EQ(sender().retryCount(), 1);
    // This follows one counted timeout (count 1); the report writes a third copy at once, re-arms
    // the timer and leaves the count at 1.
    deliver("ERER0FILENAMEERER1");
    EXPECT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(sender().retryCount(), 1);
    EXPECT_TRUE(timer("FileNameSend").active());
}

TEST_F(Sender, RefusalStopsTheAnswerTimeoutAndShowsItsMessage) {
    choose("a.bin", 10);
    sender().offer();
    time.advance(90000ms);
    // The refusal comes after one counted timeout and still resets the count to 0.
    deliver(Refuse);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"В приеме файла отказано удаленной стороной"});
    EXPECT_FALSE(timer("FileNameSend").active());
    EXPECT_EQ(sender().retryCount(), 0);
    EXPECT_FALSE(sender().window().shown);
}

TEST_F(Sender, AnUnknownAnswerWordChangesNothing) {
    choose("a.bin", 10);
    sender().offer();
    deliver("FOFO0RECEIVEXXFOFO1");
    EXPECT_TRUE(timer("FileNameSend").active());
    EXPECT_FALSE(timer("FileDataSend").active());
}

TEST_F(Sender, AcceptanceOfAnEmptyFileSendsNothing) {
    // A zero-byte file is offered; after acceptance no packet is written and no pump tick follows.
    choose("empty.bin", 0);
    sender().offer();
    rec.clear();
    deliver(Accept);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"Файл пуст, размер = 0 байт"});
    time.advance(1000ms);
    EXPECT_TRUE(rec.writes.empty());
    EXPECT_FALSE(sender().window().shown);
    EXPECT_FALSE(timer("FileDataSend").active());
}

TEST_F(Sender, AcceptanceOpensTheWindowStartsThePumpAndWritesTheLogHeader) {
    // 40000 bytes make two packets of at most 32768 bytes: 32768 and 7232.
    const auto path = choose("a.bin", 40000);
    sender().offer();
    rec.clear();
    deliver(Accept);
    EXPECT_FALSE(timer("FileNameSend").active());
    EXPECT_TRUE(timer("FileDataSend").active());
    EXPECT_EQ(timer("FileDataSend").interval(), 10ms);
    const SendWindow& w = sender().window();
    EXPECT_TRUE(w.shown);
    EXPECT_EQ(w.file, path.string());
    EXPECT_EQ(w.size, "40000");
    EXPECT_EQ(w.packets, "2");
    EXPECT_EQ(w.gaugeMax, 2);
    EXPECT_EQ(w.packet, "");
    EXPECT_EQ(w.elapsed, "00:00:00");
    ASSERT_GE(rec.prints.size(), 3u);
    EXPECT_EQ(rec.prints[0].bytes, "\r");
    EXPECT_EQ(rec.prints[1].bytes, toCp1251("***НАЧАЛО ПЕРЕДАЧИ ФАЙЛА***"));
    EXPECT_EQ(rec.prints[1].colour, (Rgb{255, 0, 255}));
    EXPECT_EQ(rec.prints[2].bytes, "\r");
    EXPECT_EQ(log(), toCp1251("ИМЯ ФАЙЛА:   " + path.string() + "   РАЗМЕР ФАЙЛА:   40000 байт") + "\r\r\r");
}

TEST_F(Sender, AMissingLogDirectoryShowsTheSystemErrorAndTheTransferDoesNotStart) {
    // Without Logs/ the log file cannot be opened; the message names that path and nothing is
    // started.
    std::filesystem::remove_all(dir.path() / "Logs");
    choose("a.bin", 100);
    sender().offer();
    rec.clear();
    deliver(Accept);
    ASSERT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_NE(rec.messageTexts()[0].find("Logs/FileLog.atl"), std::string::npos);
    EXPECT_FALSE(timer("FileDataSend").active());
    EXPECT_FALSE(sender().window().shown);
}

TEST_F(Sender, EachTickSendsOnlyWhenThePreviousPacketWasAcknowledged) {
    startTransfer(40000);
    time.advance(10ms);
    ASSERT_EQ(rec.writes.size(), 1u);
    // 32768 data bytes plus the 23-byte header and the 5-byte closing tag give 32796.
    EXPECT_EQ(rec.writes[0].size(), 32796u);
    EXPECT_EQ(text(rec.writes[0]).substr(0, 23), packetHead(1, 32768));
    EXPECT_TRUE(timer("TimerSendSession").active());
    EXPECT_EQ(timer("TimerSendSession").interval(), 90000ms);
    EXPECT_EQ(sender().window().packet, "1");
    EXPECT_EQ(sender().window().gaugePosition, 1);
    // Pump ticks keep firing, but no packet goes out while packet 1 is unacknowledged.
    time.advance(500ms);
    EXPECT_EQ(rec.writes.size(), 1u);
    deliver(ack(1));
    EXPECT_FALSE(timer("TimerSendSession").active());
    time.advance(10ms);
    ASSERT_EQ(rec.writes.size(), 2u);
    // 7232 + 28 = 7260 for the second and last packet.
    EXPECT_EQ(rec.writes[1].size(), 7260u);
    EXPECT_EQ(text(rec.writes[1]).substr(0, 23), packetHead(2, 7232));
}

TEST_F(Sender, AnAcknowledgementWithAnotherNumberIsIgnoredAndThePacketRepeatedOnTimeOut) {
    startTransfer(40000);
    time.advance(10ms);
    // An ack for the wrong number leaves the packet timeout armed; the armed timeout, not the ack,
    // decides when packet 1 is repeated.
    deliver(ack(2));
    EXPECT_TRUE(timer("TimerSendSession").active());
    time.advance(1000ms);
    EXPECT_EQ(rec.writes.size(), 1u);
    time.advance(90000ms);
    ASSERT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(rec.writes[1], rec.writes[0]);
    EXPECT_EQ(sender().retryCount(), 1);
}

TEST_F(Sender, ADataSendReportCausesNoImmediateRepeat) {
    startTransfer(40000);
    time.advance(10ms);
    // Unlike the file-name report, a data-send report does not repeat the packet at once; the
    // packet timeout still decides.
    deliver("ERER0DATASENDERER1");
    EXPECT_EQ(rec.writes.size(), 1u);
    EXPECT_TRUE(timer("TimerSendSession").active());
}

TEST_F(Sender, ThreeRepeatsSpreadOverATransferExhaustTheBudget) {
    // Three full packets. Each one times out once before it is acknowledged, so the one budget of
    // three repeats is spent across packets rather than per packet.
    startTransfer(3 * 32768);
    for (int packet = 1; packet <= 3; ++packet) {
        time.advance(10ms);
        time.advance(90000ms); // unanswered: repeated
        EXPECT_EQ(sender().retryCount(), packet);
        if (packet < 3)
            deliver(ack(packet));
    }
    EXPECT_EQ(rec.writes.size(), 6u);
    EXPECT_TRUE(rec.messageTexts().empty());
    // The third packet's second timeout finds the budget spent, so it ends the transfer instead of
    // writing again.
    time.advance(90000ms);
    EXPECT_EQ(rec.writes.size(), 6u);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{NoAnswer});
    EXPECT_EQ(sender().retryCount(), 0);
    // The give-up ends the transfer: the window closes and nothing ticks any more.
    EXPECT_FALSE(sender().window().shown);
    EXPECT_FALSE(timer("FileDataSend").active());
    EXPECT_FALSE(timer("TimerTimeSendFile").active());
    deliver(ack(3));
    time.advance(1000ms);
    EXPECT_EQ(rec.writes.size(), 6u);
}

TEST_F(Sender, PartOfAnAcknowledgementHeldAtTheTimeOutIsDroppedAndTheRepeatIsNotCounted) {
    startTransfer(40000);
    time.advance(10ms);
    // The opening tag of an ack is held when the timeout fires. It is dropped and the repeat is
    // not counted, and a later full ack(1) still moves the pump on to packet 2.
    deliver("DODO0");
    time.advance(90000ms);
    EXPECT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(sender().retryCount(), 0);
    EXPECT_FALSE(transfer.assembler().isOpen(frame::Type::PacketAck));
    deliver(ack(1));
    time.advance(10ms);
    EXPECT_EQ(rec.writes.size(), 3u);
}

TEST_F(Sender, CancelClosesTheWindowButTheArmedTimeOutStillRepeatsTheHeldPacket) {
    startTransfer(3 * 32768);
    time.advance(10ms);
    // Cancelling stops the pump and closes the window but leaves the packet timeout armed.
    sender().cancelSending();
    EXPECT_FALSE(sender().window().shown);
    EXPECT_FALSE(timer("FileDataSend").active());
    EXPECT_TRUE(timer("TimerSendSession").active());
    time.advance(90000ms);
    ASSERT_EQ(rec.writes.size(), 2u);
    EXPECT_EQ(rec.writes[1], rec.writes[0]);
    deliver(ack(1));
    time.advance(1000ms);
    EXPECT_EQ(rec.writes.size(), 2u);
    // The last 12 bytes are "БЕЗ ОШИБОК" as 10 CP1251 bytes plus two carriage returns.
    EXPECT_EQ(log().substr(log().size() - 12), toCp1251("БЕЗ ОШИБОК") + "\r\r");
}

TEST_F(Sender, AFailedPacketWriteIsReportedLoggedAndRepeatedOnTimeOut) {
    startTransfer(40000);
    const std::string before = log();
    // The failed write shows a message, adds a CP1251 line to the log and prints the same text on
    // the terminal.
    rec.writeSucceeds = false;
    time.advance(10ms);
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{WriteFailed});
    EXPECT_EQ(log(), before + toCp1251("Ошибка записи в порт") + "\r");
    EXPECT_EQ(rec.screen(), toCp1251("Ошибка записи в порт"));
    rec.writeSucceeds = true;
    rec.writes.clear(); // the refused attempt
    // The refused packet 1 is written again when its timeout fires.
    time.advance(90000ms);
    ASSERT_EQ(rec.writes.size(), 1u);
    EXPECT_EQ(text(rec.writes[0]).substr(0, 23), packetHead(1, 32768));
}

TEST_F(Sender, AFailedWriteOfTheLastPacketIsLoggedInEnglish) {
    // A 100-byte file is one packet, so the failed write is that of the last packet.
    startTransfer(100);
    const std::string before = log();
    rec.writeSucceeds = false;
    time.advance(10ms);
    EXPECT_EQ(log(), before + "Error write in COM port\r");
}

TEST_F(Sender, FailedRepeatsAreReportedAndTheTransferEndsWhenTheBudgetIsSpent) {
    startTransfer(40000);
    time.advance(10ms);
    rec.writeSucceeds = false;
    // Each failing repeat shows its own message but keeps the timeout armed; after three such
    // repeats the next timeout gives up with NoAnswer.
    time.advance(90000ms);
    const std::string resendFailed = WriteFailed + " повтороного пакета";
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{resendFailed});
    EXPECT_TRUE(timer("TimerSendSession").active()) << "a failed repeat must not leave the sender waiting for good";
    time.advance(2 * 90000ms);
    EXPECT_EQ(rec.messageTexts(), (std::vector<std::string>{resendFailed, resendFailed, resendFailed}));
    time.advance(90000ms);
    EXPECT_EQ(rec.messageTexts().back(), NoAnswer);
    EXPECT_FALSE(sender().window().shown);
    EXPECT_FALSE(timer("TimerSendSession").active());
    EXPECT_FALSE(timer("FileDataSend").active());
}

TEST_F(Sender, TheElapsedTimeShownIsTheRealTime) {
    startTransfer(3 * 32768);
    // Packet 1 is held unanswered the whole time, yet the window's clock counts the full 100 s as
    // 00:01:40.
    time.advance(100s);
    EXPECT_EQ(sender().window().elapsed, "00:01:40");
}

TEST_F(Sender, AnEditedSizeChangesThePacketCountButNotTheAnnouncement) {
    choose("a.bin", 40000);
    // 70000 bytes give three packets of at most 32768 bytes. The announcement, though, still
    // carries the file's real size at offset 55, after the 5-byte tag and the 50-byte name.
    sender().setSizeText("70000");
    sender().offer();
    EXPECT_EQ(rec.wire().substr(55, 20), "40000" + zeros(15));
    deliver(Accept);
    EXPECT_EQ(sender().window().packets, "3");
}

TEST_F(Sender, TimeOutSettingsTakeWholeNumbersOnly) {
    // "9O00" holds a letter O, so it is refused with a message and the answer timeout keeps its
    // 90000 ms.
    EXPECT_FALSE(transfer.setAnswerTimeout("9O00"));
    EXPECT_EQ(rec.messageTexts(), std::vector<std::string>{"'9O00' не является целым числом"});
    EXPECT_EQ(transfer.settings().answerTimeout, 90000ms);
    EXPECT_TRUE(transfer.setAnswerTimeout("5000"));
    EXPECT_TRUE(transfer.setFrameTimeout("7000"));
    EXPECT_EQ(transfer.settings().frameTimeout, 7000ms);
    choose("a.bin", 10);
    sender().offer();
    // The new answer timeout is used for the next offer.
    EXPECT_EQ(timer("FileNameSend").interval(), 5000ms);
}

TEST_F(Sender, TheLogIsReplayedOnTheTerminalBetweenItsMarkers) {
    startTransfer(100);
    // Packet 1 and its ack complete the one-packet transfer, so the log is whole before it is
    // replayed.
    time.advance(10ms);
    deliver(ack(1));
    rec.clear();
    sender().showTransferLog();
    ASSERT_EQ(rec.prints.size(), 5u);
    EXPECT_EQ(rec.prints[0].bytes, "***PROTOCOL OF LAST FILE SEND BEGIN***");
    EXPECT_EQ(rec.prints[0].colour, (Rgb{0, 128, 0}));
    EXPECT_EQ(rec.prints[1].bytes, "\r");
    EXPECT_EQ(rec.prints[2].bytes, log());
    EXPECT_EQ(rec.prints[3].bytes, "***PROTOCOL OF LAST FILE SEND END***");
    EXPECT_EQ(rec.prints[4].bytes, "\r");
}

TEST_F(Sender, AMissingLogCannotBeReplayed) {
    // No transfer has run, so there is no log file: one message, nothing printed.
    sender().showTransferLog();
    EXPECT_EQ(rec.messageTexts().size(), 1u);
    EXPECT_TRUE(rec.prints.empty());
}

TEST_F(Sender, ALateDuplicateOfTheLastAcknowledgementChangesNothing) {
    startTransfer(100);
    time.advance(10ms);
    deliver(ack(1));
    const std::string finished = log();
    const std::size_t printed = rec.prints.size();
    // This ack arrives after the transfer has finished and changes neither the log nor the
    // terminal.
    deliver(ack(1));
    EXPECT_EQ(log(), finished);
    EXPECT_EQ(rec.prints.size(), printed);
}

TEST_F(Sender, ASecondAcceptanceStartsOverFromPacketOneWithAFreshTimeOut) {
    startTransfer(3 * 32768);
    time.advance(10ms);
    deliver(ack(1));
    time.advance(10ms); // packet 2 out, its time-out armed
    // Writes so far: packet 1, then packet 2. A repeated acceptance stops packet 2's timeout, and
    // the next tick sends packet 1 as the third write, with its own full 90 s timeout.
    deliver(Accept);
    EXPECT_FALSE(timer("TimerSendSession").active());
    time.advance(10ms);
    ASSERT_EQ(rec.writes.size(), 3u);
    EXPECT_EQ(text(rec.writes[2]).substr(0, 23), packetHead(1, 32768));
    time.advance(89999ms);
    EXPECT_EQ(rec.writes.size(), 3u); // the old packet's time-out does not cut this one short
    time.advance(1ms);
    ASSERT_EQ(rec.writes.size(), 4u);
    EXPECT_EQ(rec.writes[3], rec.writes[2]);
}

TEST_F(Sender, EnteringTheTabRestoresTheRetryBudget) {
    choose("a.bin", 10);
    sender().offer();
    time.advance(90000ms);
    // A partial answer is held and the retry count is 1 when the tab is entered.
    deliver("FOFO0");
    transfer.enterTab();
    EXPECT_EQ(sender().retryCount(), 0);
    EXPECT_EQ(transfer.assembler().length(), 0u);
    EXPECT_FALSE(transfer.assembler().anyOpen());
}

} // namespace
} // namespace transfer::test
