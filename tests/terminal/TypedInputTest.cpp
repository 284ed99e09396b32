// The main window as a user meets it: shown, clicked with the mouse, typed at with the keyboard.
// Each key goes to the widget that has the keyboard focus at that moment, as it would on a desktop.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "terminal/TerminalSurface.h"

namespace {

using namespace test_support;

// Fixture that shows the main window, activates it and waits until it is active, so clicks and
// keys reach widgets through the focus.
class TypedInput : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
    }

    // Falls back to the active window when no widget has the focus, so each key has a receiver.
    static QWidget* keyTarget() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused : QApplication::activeWindow();
    }
    // Types like a user: every key to whatever has the focus when it is pressed.
    void type(const QString& keys) {
        // The target is looked up again for each character, so a key that moves the focus sends
        // the rest elsewhere. Characters go through toLatin1.
        for (QChar c : keys)
            QTest::keyClick(keyTarget(), c.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(keyTarget(), k, modifiers);
    }
    void clickInto(QComboBox* box) {
        // Clicks the box's line edit, so the box must be editable. The assertion requires the
        // focus to be reported on the box itself.
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), box);
    }
    void clickInto(QComboBox* box, const char* replacement) {
        clickInto(box);
        key(Qt::Key_A, Qt::ControlModifier); // select what the list shows
        type(replacement);
    }
    // Opens the drop-down with a click on its arrow and clicks the item.
    void choose(QComboBox* box, const QString& item) {
        // Clicks 6 pixels in from the right edge at half height, where the arrow is.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView* view = box->view();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
        // The list ignores a release that comes within a double click of its opening.
        QTest::qWait(QApplication::doubleClickInterval() + 20);
        // The item's row rectangle in the open list; the item must be in the list.
        const QRect place = view->visualRect(view->model()->index(box->findText(item), 0));
        // The pointer moves onto the row first, then clicks the same point.
        QTest::mouseMove(view->viewport(), place.center());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
        settle();
    }
    void settle() {
        // Several rounds of event processing let work that posts further events finish before the
        // test looks.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    std::string modemReceived() {
        // Settles events first, so bytes still queued for the cable are written before they are
        // taken from port 0 as text.
        settle();
        return text(cable->takeWritten(0));
    }
};

TEST_F(TypedInput, APortPathTypedIntoTheListOpensOnEnterAndTypingThenGoesToTheModem) {
    clickInto(test_support::child<QComboBox>(form(), "ComboBox1")); // the prompt is selected, so typing replaces it
    type("virtual0");
    // Typing alone opens nothing and raises no message box.
    EXPECT_FALSE(form().session().isOpen()) << "nothing is opened before the name is confirmed";
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->currentText(), "virtual0");
    key(Qt::Key_Return);
    EXPECT_TRUE(form().session().isOpen());
    // The streamed message is evaluated only when the check fails, so boxes[0] is read only when a
    // box exists.
    EXPECT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text.toStdString();
    EXPECT_EQ(modemReceived(), "") << "the Enter that confirmed the name is not sent";

    EXPECT_NE(QApplication::focusWidget(), test_support::child<QComboBox>(form(), "ComboBox1"))
        << "the opening attempt clears the focus";
    // With the focus off the list, typed keys go to the modem, and Return arrives as a carriage
    // return.
    type("AT Z");
    key(Qt::Key_Return);
    EXPECT_EQ(modemReceived(), "AT Z\r");
}

TEST_F(TypedInput, AMissingPortTypedIntoTheListGivesOneMessage) {
    clickInto(test_support::child<QComboBox>(form(), "ComboBox1"));
    type("/dev/ttyUSB0");
    EXPECT_TRUE(boxes.boxes.empty());
    // Key_Enter, the keypad key, confirms the name as well. The missing device gives exactly one
    // error box, and the typed name stays in the list.
    key(Qt::Key_Enter);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_TRUE(boxes.boxes[0].text.startsWith(QString::fromUtf8("Ошибка открытия порта ")));
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox1")->currentText(), "/dev/ttyUSB0");
}

TEST_F(TypedInput, APortChosenFromTheDropDownOpensAtOnce) {
    // Choosing an item opens the port with no Enter needed, and the keys then go to the modem.
    choose(test_support::child<QComboBox>(form(), "ComboBox1"), "virtual0");
    EXPECT_TRUE(form().session().isOpen());
    EXPECT_TRUE(boxes.boxes.empty());
    type("AT");
    EXPECT_EQ(modemReceived(), "AT");
}

TEST_F(TypedInput, TypedPortNameIsAppliedWhenTheUserLeavesTheList) {
    clickInto(test_support::child<QComboBox>(form(), "ComboBox1"));
    type("virtual0");
    QTest::mouseClick(test_support::child<terminal::TerminalSurface>(form(), "Image1"),
                      Qt::LeftButton); // a click on the screen leaves the list
    settle();
    EXPECT_TRUE(form().session().isOpen());
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(TypedInput, ASpeedTypedIntoTheListIsAppliedOnceOnEnter) {
    openPort();
    boxes.clear();
    // With the port open at 9600 baud, 115200 is typed over the speed.
    clickInto(test_support::child<QComboBox>(form(), "ComboBox2"), "115200");
    EXPECT_EQ(cable->settings(0).baudRate, 9600u) << "no prefix of the number is applied";
    EXPECT_EQ(modemReceived(), "");
    key(Qt::Key_Return);
    // Return applies the typed speed, and the status panel shows it with the unchanged 8 None 1.
    EXPECT_EQ(cable->settings(0).baudRate, 115200u);
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "115200");
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "115200 8 None 1");
    EXPECT_TRUE(boxes.boxes.empty());
    type("AT");
    EXPECT_EQ(modemReceived(), "AT") << "after the change the keys go to the modem again";
}

TEST_F(TypedInput, ATypedValueIsAppliedWhenTheUserClicksElsewhere) {
    openPort();
    // The 7 typed into the data bits list stays unapplied while the list keeps the focus.
    clickInto(test_support::child<QComboBox>(form(), "ComboBox3"), "7");
    EXPECT_EQ(cable->settings(0).dataBits, 8);
    QTest::mouseClick(test_support::child<terminal::TerminalSurface>(form(), "Image1"), Qt::LeftButton);
    settle();
    EXPECT_EQ(cable->settings(0).dataBits, 7);
    EXPECT_NE(QApplication::focusWidget(), test_support::child<QComboBox>(form(), "ComboBox3"));
}

TEST_F(TypedInput, ATextThatIsNoNumberIsRefusedOnEnterAndTheListShowsThePortsValue) {
    openPort();
    boxes.clear();
    clickInto(test_support::child<QComboBox>(form(), "ComboBox2"), "fast");
    // Return on a text that is no number brings exactly one message, and the list goes back to the
    // port's 9600.
    key(Qt::Key_Return);
    EXPECT_EQ(boxes.texts(), std::vector<QString>{"'fast' не является целым числом"});
    EXPECT_EQ(test_support::child<QComboBox>(form(), "ComboBox2")->currentText(), "9600");
    EXPECT_EQ(cable->settings(0).baudRate, 9600u);
}

TEST_F(TypedInput, AChoiceFromTheDropDownAppliesAtOnce) {
    openPort();
    choose(test_support::child<QComboBox>(form(), "ComboBox4"), "Even");
    EXPECT_EQ(cable->settings(0).parity, serial::Parity::Even);
    EXPECT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "9600 8 Even 1");
    type("AT");
    EXPECT_EQ(modemReceived(), "AT");
}

TEST_F(TypedInput, ACommandTypedIntoTheCommandListStaysThereUntilItIsSent) {
    openPort();
    auto* list = form().findChild<QComboBox*>("ComboBox6");
    ASSERT_NE(list, nullptr);
    clickInto(list); // the prompt is selected, so typing replaces it
    type("AT+CSQ");
    EXPECT_EQ(list->currentText(), "AT+CSQ");
    EXPECT_EQ(QApplication::focusWidget(), list) << "the list keeps the keys after the first one";
    EXPECT_EQ(modemReceived(), "");
    // Return moves the focus off the list and sends nothing. The text waits in the list until
    // SpeedButton4 sends it with a carriage return.
    key(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), list);
    EXPECT_EQ(modemReceived(), "") << "Enter confirms the text and is no key for the modem";
    QTest::mouseClick(form().findChild<QPushButton*>("SpeedButton4"), Qt::LeftButton);
    EXPECT_EQ(modemReceived(), "AT+CSQ\r");
}

// A clicked button or box must not keep the keyboard focus: the space typed next would press it
// again instead of reaching the modem.
struct ClickedControl {
    // The control's object name, which is also the test name, and the index of its page in
    // PageControl1.
    const char* name;
    int tab;
};
class ClickedControls : public TypedInput, public ::testing::WithParamInterface<ClickedControl> {};

TEST_P(ClickedControls, LeaveTheKeysToTheModem) {
    openPort();
    cable->setModemLines(0, {true, true, false, true}); // CTS and DCD on, so every button acts
    form().Timer1Timer();
    test_support::child<QTabWidget>(form(), "PageControl1")->setCurrentIndex(GetParam().tab);
    settle();
    auto* control = form().findChild<QAbstractButton*>(GetParam().name);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isVisible() && control->isEnabled());
    // Earlier modem bytes are taken and dropped and the boxes cleared, so only what follows the
    // click is checked.
    modemReceived();
    boxes.clear();
    QTest::mouseClick(control, Qt::LeftButton);
    settle();
    type("AT Z");
    key(Qt::Key_Return);
    // endsWith allows for bytes the clicked control sends itself, as long as the typed command
    // arrives after them.
    EXPECT_TRUE(QString::fromStdString(modemReceived()).endsWith("AT Z\r"));
    EXPECT_NE(QApplication::focusWidget(), control);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, ClickedControls,
                         ::testing::Values(ClickedControl{"SpeedButton25", 0}, ClickedControl{"CheckBox4", 0},
                                           ClickedControl{"CheckBox2", 0}, ClickedControl{"SpeedButton10", 0},
                                           ClickedControl{"SpeedButton_Start", 0}, ClickedControl{"SpeedButton20", 3},
                                           ClickedControl{"SpeedButton19", 3}, ClickedControl{"SpeedButton23", 3},
                                           ClickedControl{"CheckBox5", 3}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
