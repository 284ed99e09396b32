// Two complete Vantels in one process, joined by one virtual cable, both on the file-transfer
// tab: the whole exchange driven through the windows' controls on the real timers.
#include "TwoVantels.h"
#include "tests/support/Child.h"

#include "platform/Cp1251.h"
#include "serial/VirtualCable.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace transfer_ui_test {

using namespace test_support;
namespace {

// A 1 MiB file is 32 packets of this size, 10 × PacketSize is 327680 bytes, and PacketSize + 100
// makes 2 packets.
constexpr int PacketSize = 32768;

class TwoPrograms : public TwoVantels {
  protected:
    // Looks in the main window, then the receive window, then the send window, and fails the test
    // when no window has the timer.
    QTimer* timerOf(WholeVantel& v, const char* name) {
        auto* timer = v.form().findChild<QTimer*>(QString::fromLatin1(name));
        if (timer == nullptr)
            timer = v.form5().findChild<QTimer*>(QString::fromLatin1(name));
        if (timer == nullptr)
            timer = v.form6().findChild<QTimer*>(QString::fromLatin1(name));
        EXPECT_NE(timer, nullptr) << name;
        return timer;
    }
};

TEST_F(TwoPrograms, AMegabyteOfRandomBytesArrivesIdenticalAndBothWindowsShowTheEnd) {
    // 1 << 20 = 1048576 bytes from seed 7, the size both windows must show.
    const std::string data = randomBytes(1 << 20, 7);
    offer("random.bin", data);
    EXPECT_EQ(a->control<QLineEdit>("Edit5")->text(), source);
    EXPECT_EQ(a->control<QLineEdit>("Edit6")->text(), "1048576");
    EXPECT_EQ(b->form5().Edit1->text(), "random.bin");
    EXPECT_EQ(b->form5().Edit2->text(), "1048576");
    // The receive window itself holds focus, not any of its fields.
    EXPECT_EQ(b->form5().focusWidget(), &b->form5()) << "no field may hold the focus";

    b->form5().SpeedButton1->click(); // "Принять"
    // A fast transfer may finish before the send window is ever seen. A count of 32 also passes
    // this wait.
    ASSERT_TRUE(waitFor([&] { return a->form6().isVisible() || a->form6().Edit3->text() == "32"; }));
    // Up to 30 s for all 32 packets, until both windows have closed.
    ASSERT_TRUE(waitFor([&] { return !a->form6().isVisible() && !b->form5().isVisible(); }, 30000));

    EXPECT_EQ(readFile(b->path("ReseiveFile/random.bin")), data);
    EXPECT_EQ(a->form6().Edit1->text(), source);
    EXPECT_EQ(a->form6().Edit2->text(), "1048576");
    EXPECT_EQ(a->form6().Edit4->text(), "32");
    EXPECT_EQ(a->form6().Edit3->text(), "32");
    EXPECT_EQ(a->form6().Gauge1->maximum(), 32);
    EXPECT_EQ(a->form6().Gauge1->value(), 32);
    EXPECT_EQ(b->form5().Edit4->text(), "32");
    EXPECT_EQ(b->form5().Edit3->text(), "32");
    EXPECT_EQ(b->form5().Gauge1->value(), 32);
    EXPECT_FALSE(timerOf(*a, "FileDataSend")->isActive());
    EXPECT_FALSE(timerOf(*a, "TimerTimeSendFile")->isActive());
    EXPECT_FALSE(timerOf(*b, "TimerReseiveFile")->isActive());
    EXPECT_TRUE(a->messages().isEmpty()) << a->messages().join('|').toStdString();
    ASSERT_EQ(b->messages().size(), 1);
    EXPECT_TRUE(b->messages()[0].startsWith(u("Файл принят: ReseiveFile/random.bin, 1048576 байт, время приема ")))
        << b->messages()[0].toStdString();

    const std::string log = readFile(a->path("Logs/FileLog.atl"));
    // The log is CP1251. Its header names the source path and size and is followed by three
    // carriage returns; the end marker closes the file.
    const std::string header = cp1251::encode(u("ИМЯ ФАЙЛА:   ") + source + u("   РАЗМЕР ФАЙЛА:   1048576 байт\r\r\r"));
    EXPECT_EQ(log.substr(0, header.size()), header);
    const std::string end = cp1251::encode(u("***КОНЕЦ ПЕРЕДАЧИ ФАЙЛА***\r\r"));
    ASSERT_GE(log.size(), end.size());
    EXPECT_EQ(log.substr(log.size() - end.size()), end);
}

TEST_F(TwoPrograms, TheLogOfTheLastTransferIsReplayedOnTheScreen) {
    offer("two.bin", randomBytes(PacketSize + 100, 3));
    b->form5().SpeedButton1->click();
    // 32868 bytes make 2 packets. The screen is cleared so the replay starts at the top.
    ASSERT_TRUE(waitFor([&] { return a->form6().Edit3->text() == "2" && !a->form6().isVisible(); }));
    a->form().ClearScreen();

    a->click("SpeedButton13");
    const QString screen = a->screenText();
    const QString expected = u("***PROTOCOL OF LAST FILE SEND BEGIN***\nИМЯ ФАЙЛА:");
    EXPECT_TRUE(screen.startsWith(expected)) << screen.toStdString();
    EXPECT_TRUE(screen.contains(u("Пакет №: 2   Пакет №: 2"))) << screen.toStdString();
    EXPECT_TRUE(screen.contains(u("***PROTOCOL OF LAST FILE SEND END***"))) << screen.toStdString();
}

TEST_F(TwoPrograms, ARefusedOfferIsReportedAtTheSenderAndNothingIsStored) {
    offer("refused.bin", randomBytes(1000, 1));
    // Refusing clears the offer on both sides: the sender's repeat timer stops and no file is
    // stored.
    b->form5().SpeedButton2->click(); // "Отмена"
    ASSERT_TRUE(waitFor([&] { return !a->messages().isEmpty(); }));
    EXPECT_EQ(a->messages(), QStringList{u("В приеме файла отказано удаленной стороной")});
    EXPECT_FALSE(b->form5().isVisible());
    EXPECT_FALSE(a->form6().isVisible());
    EXPECT_FALSE(timerOf(*a, "FileNameSend")->isActive());
    EXPECT_FALSE(QFileInfo::exists(b->path("ReseiveFile/refused.bin")));
}

TEST_F(TwoPrograms, TheNameEditedAtTheReceiverIsTheNameStored) {
    const std::string data = randomBytes(40000, 5);
    offer("report.bin", data);
    // Selecting all and typing replaces the offered name, so the stored file takes the new name.
    b->form5().Edit1->selectAll();
    QTest::keyClicks(b->form5().Edit1, "renamed.bin");
    b->form5().SpeedButton1->click();
    ASSERT_TRUE(waitFor([&] { return !b->form5().isVisible(); }));
    // 40000 bytes arrive in 2 packets.
    EXPECT_EQ(b->form5().Edit4->text(), "2");
    EXPECT_EQ(readFile(b->path("ReseiveFile/renamed.bin")), data);
    EXPECT_FALSE(QFileInfo::exists(b->path("ReseiveFile/report.bin")));
}

TEST_F(TwoPrograms, CancellingMidTransferStopsTheSenderAndTheReceiverKeepsWhatArrived) {
    cable->setPacing(4000000); // a full packet takes about 80 ms on the line
    offer("long.bin", randomBytes(10 * PacketSize, 9));
    b->form5().SpeedButton1->click();
    // The sender is cancelled once it has reached packet 2.
    ASSERT_TRUE(waitFor([&] { return a->form6().Edit3->text() == "2"; }));
    saveScreenshot(&a->form6(), "Form6-sending");
    a->form6().SpeedButton1->click(); // "Отмена "
    EXPECT_FALSE(a->form6().isVisible());
    EXPECT_FALSE(timerOf(*a, "FileDataSend")->isActive());

    // The packet on the line is still stored and acknowledged; no further packet follows.
    ASSERT_TRUE(waitFor([&] { return b->form5().Edit3->text() == "2"; }));
    saveScreenshot(&b->form5(), "Form5-receiving");
    // Everything B said (its acknowledgement of packet 2 included) has reached A; after that A
    // runs no transfer timer and has nothing on the line, so no further packet can follow.
    ASSERT_TRUE(waitFor([&] { return a->form().session().receivedBytes() == b->form().session().sentBytes(); }));
    EXPECT_EQ(a->runningTransferTimers(), QStringList{});
    // Nothing is left in A's direction of the cable.
    EXPECT_TRUE(cable->takeWritten(0).empty());
    // Lets any late event run before the counts are checked again.
    QCoreApplication::processEvents();
    EXPECT_EQ(a->form6().Edit3->text(), "2");
    EXPECT_EQ(b->form5().Edit3->text(), "2");
    EXPECT_TRUE(b->form5().isVisible()) << "the receiver waits for its user";
    // Written beside its name until it is whole.
    EXPECT_EQ(readFile(b->path("ReseiveFile/.long.bin.receiving")).size(), 2u * PacketSize);
    EXPECT_FALSE(QFileInfo::exists(b->path("ReseiveFile/long.bin")));
    EXPECT_TRUE(a->messages().isEmpty()) << a->messages().join('|').toStdString();

    // Cancelling at B moves what arrived into a .part file: 65536 of 327680 bytes, 2 × 32768.
    b->form5().SpeedButton2->click();
    EXPECT_FALSE(b->form5().isVisible());
    EXPECT_EQ(b->messages(), QStringList{u("Прием файла не завершен: принято 65536 из 327680 байт.\n"
                                           "Принятая часть сохранена в файле ReseiveFile/long.bin.part")});
    EXPECT_EQ(readFile(b->path("ReseiveFile/long.bin.part")).size(), 2u * PacketSize);
    EXPECT_FALSE(QFileInfo::exists(b->path("ReseiveFile/long.bin")));
}

TEST_F(TwoPrograms, ClosingTheSenderMidTransferReleasesItsPortQuietly) {
    cable->setPacing(4000000);
    test_support::child<QComboBox>(a->form(), "ComboBox7")
        ->setEditText("300"); // a short packet time-out would show at once
    offer("closing.bin", randomBytes(10 * PacketSize, 11));
    b->form5().SpeedButton1->click();
    // A closes while the first packet is in flight.
    ASSERT_TRUE(waitFor([&] { return a->form6().Edit3->text() == "1"; }));

    a->form().close();
    // Closing the main window closes A's end of the cable.
    EXPECT_FALSE(cable->isOpen(0));
    EXPECT_FALSE(a->form6().isVisible());
    for (const char* name : {"FileDataSend", "TimerSendSession", "TimerTimeSendFile"})
        EXPECT_FALSE(timerOf(*a, name)->isActive()) << name;
    // Nothing of A can still report: no transfer timer runs and no reader delivers.
    EXPECT_EQ(a->runningTransferTimers(), QStringList{});
    // With the reader stopped, nothing already in flight can reach A's windows as a message.
    EXPECT_FALSE(a->form().session().readerRunning());
    QCoreApplication::processEvents();
    EXPECT_TRUE(a->messages().isEmpty()) << a->messages().join('|').toStdString();
    // B has no more than two packets' worth, at most 65536 bytes.
    EXPECT_LE(readFile(b->path("ReseiveFile/.closing.bin.receiving")).size(), 2u * PacketSize);
}

} // namespace
} // namespace transfer_ui_test
