// The port's device goes away while a file goes either way or firmware is uploaded: each ends
// with its own message, once, its timers stop and the exchange is free; when the device comes
// back and the port opens again by itself, nothing of it resumes, whatever the far end sends.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "linetests/LineTests.h"

#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <functional>

namespace transfer_ui_test {

using namespace test_support;
namespace {

// The frames and bytes as the far end and the modem send them, declared here again.
const std::string Accept = "FOFO0RECEIVEOKFOFO1";
const std::string Nak = "\x15";
const std::string Ack = "\x06";

std::string field(const std::string& text, std::size_t width) {
    return text + std::string(width - text.size(), '\0');
}
std::string announcement(const std::string& name, std::size_t size) {
    return "FNFN0" + field(name, 50) + field(std::to_string(size), 20) + "FNFN1";
}
std::string packet(std::uint32_t number, const std::string& data) {
    return "DTDT0" + field(std::to_string(number), 10) + field(std::to_string(data.size()), 8) + data + "DTDT1";
}
std::string packetAck(std::uint32_t number) {
    return "DODO0" + field(std::to_string(number), 10) + "DODO1";
}

// The helpers are public: the table's cases drive the fixture.
class PortLoss : public VantelTest {
  public:
    PortLoss() { options.show = true; }

  protected:
    void SetUp() override {
        VantelTest::SetUp();
        ASSERT_TRUE(openPort());
        form().session().setReturnRetryMs(10);
        ASSERT_TRUE(form().session().reopensAutomatically()) << "on by default";
        clearMessages();
    }

  public:
    // What was sent before the loss is not looked at after the return.
    void plugBack() {
        sentNow();
        VantelTest::plugBack();
    }
    // The modem or the far end sends; waits until the program has taken it.
    void modem(const std::string& bytes) {
        answer(bytes);
        QCoreApplication::processEvents();
    }
    QString file(const QString& name, const std::string& bytes) {
        const QString path = this->path(name);
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    void pressButton(QPushButton* button) {
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << button->objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QTabWidget* pages() { return child<QTabWidget>(form(), "PageControl1"); }

    // A file offered; "Передать файл" pressed.
    void offer(std::size_t size) {
        selectTab(1);
        answers.push_back(file("out.bin", std::string(size, 'x')));
        click("SpeedButton11");
        click("SpeedButton12");
        ASSERT_FALSE(sentNow().empty()) << "the offer went out";
    }
    // The modem says it is ready and the upload of `path` starts: block 1 goes out.
    void startUpload(const QString& path) {
        selectTab(2);
        modem(Nak);
        answers.push_back(path);
        click("SpeedButton14");
        click("SpeedButton15");
        ASSERT_EQ(sent(132).size(), 132u);
    }
    // Both files ticked in the group list; the group starts and block 1 of the first goes out.
    void startGroup(const QString& first, const QString& second) {
        selectTab(2);
        for (const QString& path : {first, second}) {
            answers.push_back(path);
            click("SpeedButton17");
        }
        auto* list = control<QListWidget>("CheckListBox1");
        for (int row = 0; row < 2; ++row)
            list->item(row)->setCheckState(Qt::Checked);
        modem(Nak);
        click("SpeedButton16");
        ASSERT_EQ(sent(132).size(), 132u);
    }
};

struct LossCase {
    const char* name;
    // Starts the work and returns the message its end must show.
    std::function<QString(PortLoss&)> start;
    // What the far end or the modem sends after the return that would move the work on.
    std::function<void(PortLoss&)> moveOn;
};

// Readable in a failure's report.
std::string joined(const QStringList& texts) {
    return texts.join('|').toStdString();
}

class EachWork : public PortLoss, public ::testing::WithParamInterface<LossCase> {};

TEST_P(EachWork, EndsWithItsMessageOnceAndNothingResumesWhenThePortOpensAgain) {
    const QString expected = GetParam().start(*this);
    sentNow();
    unplug();
    EXPECT_EQ(joined(messages()), expected.toStdString());
    EXPECT_TRUE(screenText().contains(u("Порт virtual0 потерян"))) << "the window's own line too";
    EXPECT_EQ(joined(runningTransferTimers()), "");
    EXPECT_FALSE(part().loader().flashing());
    EXPECT_TRUE(pages()->isEnabled());
    EXPECT_FALSE(form5().isVisible());
    EXPECT_FALSE(form6().isVisible());

    plugBack();
    GetParam().moveOn(*this);
    settle(30); // several ticks of the 10 ms pump and of the group's 100 ms timer's first tick
    EXPECT_EQ(sentNow().substr(0, 40), "") << "nothing went out on its own or in answer";
    EXPECT_EQ(joined(runningTransferTimers()), "");
    EXPECT_EQ(joined(messages()), expected.toStdString()) << "once";
    // The exchange is free: a key goes out.
    form().activateWindow();
    form().clearActiveControl();
    QTest::keyClick(&form(), Qt::Key_A);
    EXPECT_EQ(sentNow(), "a");
}

const QString SendLost = QString::fromUtf8("Передача файла прервана: порт потерян");

const LossCase Cases[] = {
    LossCase{"AnOfferAwaitingItsAnswer",
             [](PortLoss& t) {
                 t.offer(100);
                 return SendLost;
             },
             [](PortLoss&) {}},
    LossCase{"AFileBeingSent",
             [](PortLoss& t) {
                 t.offer(40000);
                 t.modem(Accept);
                 EXPECT_EQ(t.sent(32768 + 28).size(), 32768u + 28) << "packet 1";
                 return SendLost;
             },
             [](PortLoss& t) { t.modem(packetAck(1)); }},
    LossCase{"AFileBeingReceived",
             [](PortLoss& t) {
                 t.selectTab(1);
                 t.modem(announcement("in.bin", 40000));
                 EXPECT_TRUE(waitFor([&] { return t.form5().isVisible(); }));
                 t.pressButton(t.form5().SpeedButton1);
                 t.sentNow();
                 t.modem(packet(1, std::string(32768, 'r')));
                 EXPECT_EQ(t.sentNow(), packetAck(1));
                 return u("Прием файла не завершен: принято 32768 из 40000 байт.\n"
                          "Принятая часть сохранена в файле ReseiveFile/in.bin.part");
             },
             [](PortLoss& t) {
                 t.modem(packet(2, std::string(7232, 'r')));
                 EXPECT_EQ(t.read("ReseiveFile/in.bin.part"), std::string(32768, 'r')) << "the part is kept";
                 EXPECT_EQ(t.read("ReseiveFile/in.bin"), "<missing>") << "the rest is not stored";
             }},
    LossCase{"AnUpload",
             [](PortLoss& t) {
                 const QString path = t.file("image.bin", std::string(300, 'f'));
                 t.startUpload(path);
                 t.modem(Ack);
                 EXPECT_EQ(t.sent(132).size(), 132u) << "block 2";
                 return u("Прошивка прервана: порт потерян (блок 2).\nФайл: ") + path;
             },
             [](PortLoss& t) { t.modem(Ack); }},
    LossCase{"AFileOfAGroup",
             [](PortLoss& t) {
                 const QString first = t.file("first.bin", std::string(256, '1'));
                 t.startGroup(first, t.file("second.bin", std::string(128, '2')));
                 return u("Прошивка прервана: порт потерян (блок 1).\nФайл группы 1 из 2: ") + first;
             },
             [](PortLoss& t) { t.modem(Ack); }},
    LossCase{"AGroupBetweenItsFiles",
             [](PortLoss& t) {
                 const QString second = t.file("second.bin", std::string(128, '2'));
                 t.startGroup(t.file("first.bin", std::string(128, '1')), second);
                 t.modem(Ack);
                 EXPECT_EQ(t.sentNow(), "\x04") << "the first file is done";
                 EXPECT_TRUE(child<QTimer>(t.form(), "TimerRunNext")->isActive()) << "the pause runs";
                 return u("Прошивка прервана: порт потерян.\nФайл группы 2 из 2 не начат: ") + second;
             },
             [](PortLoss& t) { t.modem(Nak); }}};

void PrintTo(const LossCase& value, std::ostream* out) {
    *out << value.name;
}

std::string caseName(const ::testing::TestParamInfo<LossCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(PortLoss, EachWork, ::testing::ValuesIn(Cases), caseName);

TEST_F(PortLoss, TheSendLogAndTheScreenSayWhyTheTransferEnded) {
    offer(40000);
    modem(Accept);
    ASSERT_EQ(sent(32768 + 28).size(), 32768u + 28);
    unplug();
    const std::string reason = cp("Передача файла прервана: порт потерян");
    const std::string log = read("Logs/FileLog.atl");
    EXPECT_TRUE(log.ends_with(reason + "\r\r")) << log.substr(log.size() > 80 ? log.size() - 80 : 0);
    EXPECT_TRUE(screenText().contains(u("Передача файла прервана: порт потерян")));
}

// A box runs an event loop of its own: were it shown while another part still ran, that part
// would go on sending meanwhile, and into the port opened again.
TEST_F(PortLoss, TheTransfersBoxComesOnlyOnceTheOtherPartsHaveStopped) {
    offer(100); // awaiting its answer; the line test's tab may be chosen meanwhile
    selectTab(3);
    cable->setModemLines(0, {false, false, false, true}); // DCD: a connection
    form().Timer1Timer();
    linetests::LineTests& tests = app->lineTests();
    tests.ComboBox9->setEditText("0,1");
    pressButton(tests.SpeedButton20);
    ASSERT_TRUE(tests.stringTestRunning());
    bool testRanUnderTheBox = true;
    boxes.onShow = [&](const platform::RecordingMessageBoxes::Box&) {
        testRanUnderTheBox = tests.stringTestRunning() || child<QTimer>(form(), "TimerSendWord")->isActive();
    };
    unplug();
    EXPECT_EQ(joined(messages()), SendLost.toStdString());
    EXPECT_FALSE(testRanUnderTheBox);
}

TEST_F(PortLoss, OnEveryTabALossWithNothingRunningShowsNoMessage) {
    for (int tab = 0; tab < 4; ++tab) {
        SCOPED_TRACE(tab);
        selectTab(tab);
        unplug();
        EXPECT_EQ(joined(messages()), "");
        EXPECT_FALSE(screenText().contains(u("прерван"))) << screenText().toStdString();
        EXPECT_FALSE(screenText().contains(u("ОСТАНОВЛЕН"), Qt::CaseInsensitive)) << screenText().toStdString();
        plugBack();
        EXPECT_EQ(joined(messages()), "");
    }
}

} // namespace
} // namespace transfer_ui_test
