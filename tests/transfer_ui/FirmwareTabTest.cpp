// The programming tab against a modem played by the test: the XMODEM blocks it writes, the
// counters and gauges it shows, the locked tabs, and the group list.
#include "OneProgram.h"
#include "scripts/ui/QwickCommnds.h"
#include "tests/support/Child.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace transfer_ui_test {

using namespace test_support;
namespace {

// The modem's replies as raw bytes for answer().
const std::string Nak = "\x15";
const std::string Ack = "\x06";

// An XMODEM block as the modem must receive it: SOH, number, its complement, 128 data bytes
// filled up with 0x1A, and the sum of those 128 bytes.
std::string block(std::uint8_t number, const std::string& data) {
    // Starts as 132 SUB bytes, so data shorter than 128 bytes leaves the padding in place. For
    // example, the 44 bytes of a 300-byte file's third block leave 84 SUBs.
    std::string bytes(132, '\x1A');
    bytes[0] = '\x01';
    bytes[1] = static_cast<char>(number);
    bytes[2] = static_cast<char>(255 - number);
    bytes.replace(3, data.size(), data);
    unsigned sum = 0;
    for (int i = 3; i < 131; ++i)
        sum += static_cast<unsigned char>(bytes[i]);
    // Low byte of the sum of the data bytes at offsets 3 to 130.
    bytes[131] = static_cast<char>(sum & 0xFF);
    return bytes;
}

class FirmwareTab : public OneProgram {
  protected:
    void SetUp() override {
        OneProgram::SetUp();
        v->selectTab(2);
        v->clearMessages();
        // Discards whatever was written before, so the test's later calls see only its own output.
        written();
    }
    QString firmware(const QString& name, const std::string& bytes) {
        const QString path = v->path(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    QLineEdit* edit(const char* name) { return v->control<QLineEdit>(name); }
    QWidget* widget(const char* name) { return v->control<QWidget>(name); }
    QListWidget* list() { return v->control<QListWidget>("CheckListBox1"); }
    // Queues the path as the answer to the next file dialog, then presses the add button that
    // opens it.
    void addToGroup(const QString& path) {
        v->answers.push_back(path);
        v->click("SpeedButton17");
    }
};

TEST_F(FirmwareTab, SelectingTheTabEmptiesTheNameSizeAndRepeatBoxesAndClearsTheScreen) {
    // The boxes and the screen are filled while another tab is shown. Coming back to tab 2 must
    // empty them and return the cursor to column 0.
    v->selectTab(0);
    QTest::keyClicks(edit("Edit7"), "image.bin");
    QTest::keyClicks(edit("Edit8"), "300");
    v->form().TerminalPrint(QByteArray("text"), Qt::black);
    v->selectTab(2);
    EXPECT_EQ(edit("Edit7")->text(), "");
    EXPECT_EQ(edit("Edit8")->text(), "");
    EXPECT_EQ(edit("Edit11")->text(), "");
    EXPECT_EQ(v->form().screen().cursorX(), 0);
}

TEST_F(FirmwareTab, AThreeBlockUploadLocksTheTabsUntilTheLastAckAndEndsWithOneEot) {
    std::string data;
    // 300 bytes make three blocks of 128, 128 and 44 data bytes.
    for (int i = 0; i < 300; ++i)
        data += static_cast<char>(i * 7 + 3);
    EXPECT_FALSE(widget("SpeedButton15")->isVisible());
    EXPECT_FALSE(widget("SpeedButton16")->isVisible());
    // The first NAK is what shows the flash and group buttons.
    answer(Nak);
    EXPECT_TRUE(widget("SpeedButton15")->isVisible());
    EXPECT_TRUE(widget("SpeedButton16")->isVisible());
    EXPECT_TRUE(v->screenText().startsWith(u("МОДЕМ ГОТОВ К ПРОШИВКЕ...")));

    const QString path = firmware("image.bin", data);
    v->answers.push_back(path);
    v->click("SpeedButton14");
    EXPECT_EQ(v->transferDialogs.back().name, "OpenDialog4");
    EXPECT_EQ(v->transferDialogs.back().filter, u("Файлы для прошивки модема|*.*"));
    EXPECT_EQ(edit("Edit7")->text(), path);
    EXPECT_EQ(edit("Edit8")->text(), "300");

    v->click("SpeedButton15");
    EXPECT_FALSE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
    EXPECT_TRUE(widget("Gauge2")->isVisible());
    EXPECT_TRUE(widget("Gauge3")->isVisible());
    // Edit10 shows the total of 3 blocks and Edit9 the number sent so far; the repeat box starts
    // empty.
    EXPECT_EQ(edit("Edit10")->text(), "3");
    EXPECT_EQ(edit("Edit9")->text(), "1");
    EXPECT_EQ(edit("Edit11")->text(), "");
    EXPECT_EQ(written(), block(1, data.substr(0, 128)));

    answer(Nak); // block 1 refused: it goes out again
    EXPECT_EQ(written(), block(1, data.substr(0, 128)));
    EXPECT_EQ(edit("Edit11")->text(), "1");
    answer(Ack);
    EXPECT_EQ(written(), block(2, data.substr(128, 128)));
    answer(Nak);
    EXPECT_EQ(edit("Edit11")->text(), "2");
    EXPECT_EQ(written(), block(2, data.substr(128, 128)));
    EXPECT_EQ(edit("Edit9")->text(), "2");
    EXPECT_EQ(v->control<QProgressBar>("Gauge2")->value(), 3);
    EXPECT_EQ(v->control<QProgressBar>("Gauge3")->value(), 3);
    EXPECT_FALSE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());

    answer(Ack);
    EXPECT_EQ(written(), block(3, data.substr(256)));
    answer(Ack);
    // The last ACK brings a single EOT, releases the tabs and empties every counter box.
    EXPECT_EQ(written(), "\x04");
    EXPECT_TRUE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
    for (const char* name : {"Edit7", "Edit8", "Edit9", "Edit10", "Edit11"})
        EXPECT_EQ(edit(name)->text(), "") << name;
    EXPECT_FALSE(widget("SpeedButton15")->isVisible());
    EXPECT_TRUE(widget("SpeedButton16")->isVisible());
    EXPECT_FALSE(widget("Gauge2")->isVisible());
    answer(Ack); // the modem's answer to EOT
    EXPECT_EQ(written(), "");
    EXPECT_TRUE(v->messages().isEmpty()) << v->messages().join('|').toStdString();
}

TEST_F(FirmwareTab, TheGroupListAddsUntickedEntriesAndRemovesOnlyTheTickedOnes) {
    // Removing from an empty list only shows the empty-list message.
    v->click("SpeedButton18");
    EXPECT_EQ(v->messages(), QStringList{u("Список пуст")});
    for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"})
        addToGroup(v->path(name));
    EXPECT_EQ(v->transferDialogs.back().name, "OpenDialog5");
    EXPECT_EQ(v->transferDialogs.back().filter, u("Файлы для прошивки в модем|*.*"));
    ASSERT_EQ(list()->count(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(list()->item(row)->checkState(), Qt::Unchecked);
    // Ticking rows 1 and 3 and removing leaves a and c in their original order.
    list()->item(1)->setCheckState(Qt::Checked);
    list()->item(3)->setCheckState(Qt::Checked);
    v->click("SpeedButton18");
    ASSERT_EQ(list()->count(), 2);
    EXPECT_EQ(list()->item(0)->text(), v->path("a.bin"));
    EXPECT_EQ(list()->item(1)->text(), v->path("c.bin"));
}

TEST_F(FirmwareTab, AGroupNeedsEntriesAndATickedOne) {
    answer(Nak);
    // The group button is pressed first with no entries and then with one unticked entry. This
    // gives the two messages in that order, and the group timer never starts.
    v->click("SpeedButton16");
    addToGroup(v->path("a.bin"));
    v->click("SpeedButton16");
    EXPECT_EQ(v->messages(), (QStringList{u("Список пуст"), u("Нет выбраныых файлов")}));
    EXPECT_FALSE(test_support::child<QTimer>(v->form(), "TimerProgrammingSeveralFiles")->isActive());
}

TEST_F(FirmwareTab, TheTickedFilesOfTheGroupGoOutInListOrderAfterAPause) {
    const QString first = firmware("first.bin", std::string(128, '1'));
    const QString skipped = firmware("skipped.bin", std::string(128, 's'));
    const QString second = firmware("second.bin", std::string(128, '2'));
    for (const QString& path : {first, skipped, second})
        addToGroup(path);
    list()->item(0)->setCheckState(Qt::Checked);
    list()->item(2)->setCheckState(Qt::Checked);
    answer(Nak);
    v->click("SpeedButton16");

    std::string out;
    // waitFor repeats the lambda, and each call appends what was written since the previous call,
    // until something has gone out.
    ASSERT_TRUE(waitFor([&] { return !(out += written()).empty(); }));
    EXPECT_EQ(out, block(1, std::string(128, '1')));
    EXPECT_EQ(edit("Edit7")->text(), first);
    answer(Ack);
    EXPECT_EQ(written(), "\x04");
    ASSERT_TRUE(test_support::child<QTimer>(v->form(), "TimerRunNext")->isActive());
    test_support::child<QTimer>(v->form(), "TimerRunNext")->start(1); // the one-second pause, cut short
    out.clear();
    ASSERT_TRUE(waitFor([&] { return !(out += written()).empty(); }));
    EXPECT_EQ(out, block(1, std::string(128, '2')));
    EXPECT_EQ(edit("Edit7")->text(), second);
    // The group timer is off while the second, last ticked file is uploading; the unticked file
    // never went out.
    EXPECT_FALSE(test_support::child<QTimer>(v->form(), "TimerProgrammingSeveralFiles")->isActive());
    answer(Ack);
    EXPECT_EQ(written(), "\x04");
    EXPECT_TRUE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
}

// A modem that stops answering, with the loader's waits cut short.
TEST_F(FirmwareTab, DuringAnUploadOtherWritersAreRefusedWithANoticeAndTheModemSeesOnlyTheBlocks) {
    std::string data;
    for (int i = 0; i < 300; ++i)
        data += static_cast<char>(i * 11 + 5);
    cable->setModemLines(0, {true, true, false, true}); // CTS on: the modem buttons may send
    // Runs the form's timer handler once so the new line states take effect before the upload
    // starts.
    v->form().Timer1Timer();
    answer(Nak);
    v->answers.push_back(firmware("image.bin", data));
    v->click("SpeedButton14");
    // Clears earlier messages so the later check covers only what the refused writers cause.
    v->clearMessages();
    v->click("SpeedButton15");
    std::string line = written();
    ASSERT_EQ(line, block(1, data.substr(0, 128)));

    // The user types, presses a modem button and a button of the quick command panel, and
    // runs a script, which would take the screen and then give it back when it ends.
    v->form().activateWindow();
    // Keeps the key clicks on the form itself rather than on a focused child control.
    v->form().clearActiveControl();
    QTest::keyClicks(&v->form(), "AT");
    QTest::keyClick(&v->form(), Qt::Key_Return);
    v->scripts().modemAppClick(0);
    auto* panel = static_cast<scripts_ui::TForm8*>(v->app->windows().Form8.get());
    panel->show();
    panel->buttons[0]->click();
    v->write("s.ats", "ATI\r\n");
    v->scripts().runner().runChosenScript({"s.ats", "s.ats"});
    EXPECT_EQ(v->form().session().mode(), terminal::ReceiveMode::Programming) << "the script did not take it";
    v->scripts().Timer2Timer(); // its first line is refused like the rest
    EXPECT_EQ(v->scripts().runner().scriptLineIndex(), 1u);
    EXPECT_FALSE(v->form().session().setMode(terminal::ReceiveMode::Terminal)) << "as a script's end asks";
    EXPECT_EQ(v->form().session().mode(), terminal::ReceiveMode::Programming);
    EXPECT_EQ(written(), "") << "nothing of theirs reached the modem";
    EXPECT_FALSE(v->screenText().contains("AT@OKVSTART")) << "a command that did not go out is not shown";
    // The refusal is shown in the status panel instead of a message box.
    EXPECT_EQ(v->control<QLabel>("StatusPanel3")->text(), u("Порт занят: идёт прошивка модема"));
    saveScreenshot(&v->form(), "Form1-upload-refuses-a-key");
    EXPECT_TRUE(v->messages().isEmpty()) << "the notice says it; no box for a key or a button"
                                         << v->messages().join('|').toStdString();

    answer(Ack);
    line += written();
    answer(Ack);
    line += written();
    answer(Ack);
    line += written();
    // All writes together are exactly the three blocks and one EOT, with nothing else between
    // them.
    EXPECT_EQ(line,
              block(1, data.substr(0, 128)) + block(2, data.substr(128, 128)) + block(3, data.substr(256)) + "\x04");
    // Once the upload has ended, the others write again.
    QTest::keyClick(&v->form(), Qt::Key_A);
    // The typed key goes out unchanged once the port is free again.
    EXPECT_EQ(written(), "a");
}

TEST_F(FirmwareTab, AModemThatNeverAnswersBlockOneIsReportedAndTheTabsAreReleased) {
    // The wait is cut to 60 ms with 2 repeats, so block 1 goes out three times in all before the
    // loader gives up, well within the 5 s wait.
    v->part().loader().setLimits({std::chrono::milliseconds(60), 2});
    const std::string data(300, 'd');
    answer(Nak);
    const QString path = firmware("silent.bin", data);
    v->answers.push_back(path);
    v->click("SpeedButton14");
    v->click("SpeedButton15");
    EXPECT_FALSE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
    ASSERT_TRUE(waitFor([&] { return test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled(); }, 5000))
        << "the tabs stay locked";
    EXPECT_EQ(v->messages(), QStringList{u("Прошивка прервана: модем не отвечает (блок 1).\nФайл: ") + path});
    std::string expected;
    for (int i = 0; i < 3; ++i)
        expected += block(1, data.substr(0, 128));
    EXPECT_EQ(written(), expected) << "block 1 and its two repeats";
    EXPECT_FALSE(widget("Gauge2")->isVisible());
    EXPECT_EQ(edit("Edit7")->text(), path) << "the file stays chosen for another try";
    EXPECT_TRUE(v->screenText().contains(u("Прошивка прервана: модем не отвечает")));
}

TEST_F(FirmwareTab, TwoCanBytesEndTheUploadAndReleaseTheTabs) {
    answer(Nak);
    const QString path = firmware("cancelled.bin", std::string(300, 'c'));
    v->answers.push_back(path);
    v->click("SpeedButton14");
    v->click("SpeedButton15");
    answer(Ack);
    // Two CAN bytes (0x18) arrive while block 2 is out, so the message names block 2.
    answer("\x18\x18");
    EXPECT_TRUE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
    EXPECT_EQ(v->messages(), QStringList{u("Прошивка прервана: модем отменил прием (блок 2).\nФайл: ") + path});
}

TEST_F(FirmwareTab, AGroupWhoseModemFallsSilentNamesTheFileAndStops) {
    const QString first = firmware("first.bin", std::string(128, '1'));
    const QString second = firmware("second.bin", std::string(256, '2'));
    const QString third = firmware("third.bin", std::string(128, '3'));
    for (const QString& path : {first, second, third})
        addToGroup(path);
    for (int row = 0; row < 3; ++row)
        list()->item(row)->setCheckState(Qt::Checked);
    answer(Nak);
    v->click("SpeedButton16");
    ASSERT_TRUE(waitFor([&] { return !written().empty(); }));
    answer(Ack); // the first file is done
    // Before the second file starts, the wait is set to 400 ms with a single repeat, so the silent
    // modem is given up on quickly.
    v->part().loader().setLimits({std::chrono::milliseconds(400), 1});
    // Cuts the one-second pause between files short.
    test_support::child<QTimer>(v->form(), "TimerRunNext")->start(1);
    ASSERT_TRUE(waitFor([&] { return edit("Edit7")->text() == second; }));
    answer(Ack); // block 1 of the second file, then the link is lost
    ASSERT_TRUE(waitFor([&] { return !v->messages().isEmpty(); }, 5000));
    // The message gives the block and the file's place in the group, here the second of three.
    EXPECT_EQ(v->messages(),
              QStringList{u("Прошивка прервана: модем не отвечает (блок 2).\nФайл группы 2 из 3: ") + second});
    EXPECT_TRUE(test_support::child<QTabWidget>(v->form(), "PageControl1")->isEnabled());
    EXPECT_FALSE(test_support::child<QTimer>(v->form(), "TimerProgrammingSeveralFiles")->isActive());
    // Nothing left that could start the third file: no timer runs and no upload waits for a reply.
    EXPECT_EQ(v->runningTransferTimers(), QStringList{});
    EXPECT_FALSE(v->part().loader().flashing());
    // Drops what has gone out so far; after one more round of events nothing new appears.
    written();
    QCoreApplication::processEvents();
    EXPECT_EQ(written(), "") << "the third file is not started";
}

} // namespace
} // namespace transfer_ui_test
