// The file-transfer tab against a far end played by the test: the time-out boxes, the offer,
// its repeats on the real timers and the messages of the tab.
#include "OneProgram.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace transfer_ui_test {

using namespace test_support;
namespace {

class SenderTab : public OneProgram {
  protected:
    // Every test starts on tab 1 with no recorded messages. Calling written() takes whatever bytes
    // were already sent, so later checks see only the test's own output.
    void SetUp() override {
        OneProgram::SetUp();
        v->selectTab(1);
        v->clearMessages();
        written();
    }
    // Chooses a file of `size` bytes named `name` through the tab's dialog.
    QString choose(const QString& name, std::size_t size) {
        // Writes a file of `size` bytes of 'x', queues its path as the dialog's answer, then
        // clicks the button that opens the dialog. Returns the path.
        const QString path = v->path(name);
        EXPECT_TRUE(writeFile(path, std::string(size, 'x')));
        v->answers.push_back(path);
        v->click("SpeedButton11");
        return path;
    }
    // Reads the live settings of the transfer core, so the checks see exactly what the boxes
    // applied.
    const transfer::Settings& settings() { return v->part().fileTransfer().settings(); }
};

// Typed by a user: the box is emptied and a new number typed; nothing applies half-way.
TEST_F(SenderTab, ATimeoutTypedIntoItsBoxAppliesOnEnterWithoutAConversionErrorOnTheWay) {
    v->form().show();
    v->form().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v->form()));
    QComboBox* box = test_support::child<QComboBox>(v->form(), "ComboBox7");
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    // A click on the line edit gives focus to the combo box itself; the keys below go to whatever
    // widget actually has focus.
    ASSERT_EQ(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), "5000");
    EXPECT_EQ(box->currentText(), "5000");
    // 90000 is the starting answer time-out that the next test checks in the box.
    EXPECT_EQ(settings().answerTimeout.count(), 90000) << "nothing applies before Enter";
    EXPECT_TRUE(v->messages().isEmpty()) << v->messages().join('|').toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(settings().answerTimeout.count(), 5000);
    EXPECT_TRUE(v->messages().isEmpty()) << v->messages().join('|').toStdString();
}

// The announcement as the peer must see it: tags, name and size fields padded with zeros.
std::string announcement(const std::string& name, const std::string& size) {
    // The frame is a 5-byte tag, a 50-byte name field, a 20-byte size field and a 5-byte tag, 80
    // bytes in all. For "offer.bin" and "1234" that means 41 and 16 padding zeros. The name must
    // be at most 50 bytes and the size at most 20.
    std::string frame =
        "FNFN0" + name + std::string(50 - name.size(), '\0') + size + std::string(20 - size.size(), '\0') + "FNFN1";
    return frame;
}

// ComboBox7 holds the answer time-out and ComboBox8 the frame time-out. Index 0 of ComboBox7 is
// 1000 ms.
TEST_F(SenderTab, TheTimeoutBoxesStartWithTheSettingsAndOfferTenValuesOnceThePortIsOpen) {
    EXPECT_EQ(test_support::child<QComboBox>(v->form(), "ComboBox7")->currentText(), "90000");
    EXPECT_EQ(test_support::child<QComboBox>(v->form(), "ComboBox8")->currentText(), "60000");
    EXPECT_EQ(test_support::child<QComboBox>(v->form(), "ComboBox7")->count(), 10);
    test_support::child<QComboBox>(v->form(), "ComboBox7")->setCurrentIndex(0);
    EXPECT_EQ(settings().answerTimeout.count(), 1000);
}

struct TimeoutCase {
    const char* box;
    const char* text;
    int answerTimeout;
    int frameTimeout;
    // Tested through its first character, so "" means no message is expected.
    const char* message; // empty: none
};

class TimeoutBoxes : public SenderTab, public ::testing::WithParamInterface<TimeoutCase> {};

TEST_P(TimeoutBoxes, SetTheSettingOrShowTheConversionError) {
    const TimeoutCase& c = GetParam();
    // Unlike typing, which waits for Enter, setting the edit text applies the value at once.
    v->control<QComboBox>(c.box)->setEditText(QString::fromLatin1(c.text));
    EXPECT_EQ(settings().answerTimeout.count(), c.answerTimeout);
    EXPECT_EQ(settings().frameTimeout.count(), c.frameTimeout);
    const QStringList expected = *c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{};
    EXPECT_EQ(v->messages(), expected);
}

// A valid number changes only its own box's setting. A non-integer, the empty text included,
// leaves both at 90000 and 60000 and shows one message quoting the text.
INSTANTIATE_TEST_SUITE_P(Cases, TimeoutBoxes,
                         ::testing::Values(TimeoutCase{"ComboBox7", "5000", 5000, 60000, ""},
                                           TimeoutCase{"ComboBox8", "1000", 90000, 1000, ""},
                                           TimeoutCase{"ComboBox7", "12a", 90000, 60000,
                                                       "'12a' не является целым числом"},
                                           TimeoutCase{"ComboBox8", "", 90000, 60000, "'' не является целым числом"}));

TEST_F(SenderTab, AnUnansweredOfferIsWrittenFourTimesThenTheSenderGivesUp) {
    // 50 ms: four writes are separated by three 50 ms waits, which gives the 150 ms lower bound
    // checked below.
    test_support::child<QComboBox>(v->form(), "ComboBox7")->setEditText("50");
    choose("offer.bin", 1234);
    EXPECT_EQ(v->transferDialogs.back().name, "OpenDialog3");
    EXPECT_EQ(v->transferDialogs.back().filter, u("Файлы любых типов|*.*"));
    QElapsedTimer clock;
    clock.start();
    v->click("SpeedButton12");
    ASSERT_TRUE(waitFor([&] { return !v->messages().isEmpty(); }));
    EXPECT_GE(clock.elapsed(), 150) << "the repeats wait for the time-out";
    EXPECT_EQ(v->messages(), QStringList{u("Нет соединения или нет ответа удаленной стороны")});
    const std::string one = announcement("offer.bin", "1234");
    EXPECT_EQ(written(), one + one + one + one);
    // The repeat timer is stopped once the sender gives up.
    EXPECT_FALSE(test_support::child<QTimer>(v->form(), "FileNameSend")->isActive());
}

TEST_F(SenderTab, OfferingWithoutAFileSendsNothing) {
    v->click("SpeedButton12");
    EXPECT_EQ(v->messages(), QStringList{u("Не выбран файл для передачи")});
    EXPECT_EQ(written(), "");
}

TEST_F(SenderTab, ACancelledDialogChangesNothing) {
    v->click("SpeedButton11"); // no answer queued: the user cancels
    EXPECT_EQ(v->control<QLineEdit>("Edit5")->text(), "");
    EXPECT_TRUE(v->messages().isEmpty());
}

TEST_F(SenderTab, ANameOfFortyNineBytesIsTooLongAndFortyEightFits) {
    // The 50-byte name field accepts 48 bytes but not 49. The rejected choice keeps the earlier
    // size of 10.
    choose(QString(48, 'n'), 10);
    EXPECT_TRUE(v->messages().isEmpty());
    EXPECT_EQ(v->control<QLineEdit>("Edit6")->text(), "10");
    choose(QString(49, 'n'), 20);
    EXPECT_EQ(v->messages(), QStringList{u("Превышена дллинна имени файла")});
    EXPECT_EQ(v->control<QLineEdit>("Edit6")->text(), "10") << "the size is not read";
}

TEST_F(SenderTab, AnAcceptedEmptyFileSendsNothing) {
    choose("empty.bin", 0);
    v->click("SpeedButton12");
    // Drops the announcement, so only what follows the acceptance is checked.
    written();
    answer("FOFO0RECEIVEOKFOFO1");
    EXPECT_EQ(v->messages(), QStringList{u("Файл пуст, размер = 0 байт")});
    EXPECT_FALSE(v->form6().isVisible());
    EXPECT_EQ(written(), "");
}

// Edit6 is overwritten with 100 after the file is chosen. The announcement still carries the
// file's real 40000.
TEST_F(SenderTab, TheSizeTypedIntoTheTabSizesThePacketsButNotTheOffer) {
    choose("typed.bin", 40000);
    auto* size = v->control<QLineEdit>("Edit6");
    size->selectAll();
    QTest::keyClicks(size, "100");
    v->click("SpeedButton12");
    EXPECT_EQ(written(), announcement("typed.bin", "40000"));
    answer("FOFO0RECEIVEOKFOFO1");
    std::string packet;
    ASSERT_TRUE(waitFor([&] {
        packet += written();
        // The first packet may arrive in several pieces. Bytes are gathered until all 128 are in.
        return packet.size() >= 128;
    }));
    // 5-byte tag, a 10-byte field holding "1", an 8-byte field holding "100", 100 data bytes, then
    // the 5-byte closing tag: 128 bytes.
    EXPECT_EQ(packet, std::string("DTDT01") + std::string(9, '\0') + "100" + std::string(5, '\0') +
                          std::string(100, 'x') + "DTDT1");
    EXPECT_EQ(v->form6().Edit4->text(), "1");
}

TEST_F(SenderTab, WithoutATransferLogTheReplayShowsTheErrorAndPrintsNothing) {
    // With no transfer log yet, the error names the log file and the cursor stays at 0,0.
    v->click("SpeedButton13");
    ASSERT_EQ(v->messages().size(), 1);
    EXPECT_TRUE(v->messages().front().contains("FileLog.atl")) << v->messages().front().toStdString();
    EXPECT_EQ(v->form().screen().cursorX(), 0);
    EXPECT_EQ(v->form().screen().cursorY(), 0);
}

TEST_F(SenderTab, EnteringTheTabDropsAHalfReceivedFrame) {
    // An opening tag with no closing tag stays in the assembler. Leaving the tab and coming back
    // empties it.
    answer("FNFN0abc");
    EXPECT_GT(v->part().fileTransfer().assembler().length(), 0u);
    v->selectTab(0);
    v->selectTab(1);
    EXPECT_EQ(v->part().fileTransfer().assembler().length(), 0u);
}

} // namespace
} // namespace transfer_ui_test
