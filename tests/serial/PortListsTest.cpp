// Both programs' port lists on a prepared system tree, through the mouse and the keyboard: each
// port is shown by what it is, with its description as the hint, and opens by its name; a
// stable name from /dev/serial/by-id typed into Vantel's list opens too.
#include "FakeDevices.h"

#include "monitor/ui/PortComboBox.h"
#include "serial/Port.h"
#include "tests/monitor/WindowFixture.h"
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace serial::testing {
namespace {

using test_support::u;

// One modem, whose interfaces 02 and 03 are plugged as ttyUSB2 and ttyUSB3.
const UsbModel Modem{"2c7c", "0125", "Quectel", "EC25", "EC25A0001"};
constexpr int ArrivalLimitMs = 2000; // only reached when the bytes went elsewhere

// What arrives at the far end of `fd` until `expected` has come or the limit has passed.
std::string arrived(int fd, std::size_t expected) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ArrivalLimitMs);
    // Each turn processes Qt events so the program under test gets to write, then waits up to 20
    // ms for bytes; a poll that times out just starts the next turn.
    while (text.size() < expected && std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents();
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, 20) != 1)
            continue;
        char buffer[64];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A failed or empty read adds nothing, and the loop goes on until the limit.
        if (got > 0)
            text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// Opens the drop-down with a click on its arrow and clicks the item that reads `item`.
void choose(QComboBox* box, const QString& item) {
    // The point 6 pixels in from the right edge, at half the height, lands on the arrow.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->isVisible(); }));
    // The list ignores a release that comes within a double click of its opening.
    QTest::qWait(QApplication::doubleClickInterval() + 20);
    // Finds the row by its exact text, so a missing label fails the test before any click.
    const int index = box->findText(item);
    ASSERT_GE(index, 0) << item.toStdString();
    const QRect place = view->visualRect(view->model()->index(index, 0));
    // Moves over the row first, then clicks its centre; the list closing afterwards shows the
    // choice was taken.
    QTest::mouseMove(view->viewport(), place.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }));
}

// A modem with two interfaces on ttyUSB2 and ttyUSB3, and udev's by-id link to the second.
class PortLists : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(system.ok());
        ASSERT_TRUE(devices.plugUsbSerial("ttyUSB2", Modem, "1-1.2", "02"));
        ASSERT_TRUE(devices.plugUsbSerial("ttyUSB3", Modem, "1-1.2", "03"));
        // The link names interface 03, so it leads to ttyUSB3.
        byId = devices.serialLink("by-id", "usb-Quectel_EC25_EC25A0001-if03-port0", "ttyUSB3");
    }

    QString node(const char* tty) const { return QString::fromStdString(devices.node(tty)); }

    // Declared first, because devices and ports are built from it in declaration order.
    FakeSystem system;
    FakeDevices devices{system};
    // Gives the programs the fake layout in place of the real system.
    SystemPortProvider ports{system.layout()};
    std::string byId;
};

class VantelPortList : public PortLists {
  protected:
    // Starts the program with the fake ports and waits until its window is active, so that later
    // key clicks reach it.
    void SetUp() override {
        PortLists::SetUp();
        vantel = std::make_unique<test_support::WholeVantel>();
        vantel->options.ports = &ports;
        vantel->options.commandListSettingOff = true; // no start-up message about the command list
        vantel->options.show = true;
        ASSERT_TRUE(vantel->dir.isValid());
        vantel->prepareFolder();
        vantel->start();
        vantel->form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&vantel->form()));
        list = vantel->control<QComboBox>("ComboBox1");
    }
    void TearDown() override { vantel.reset(); }

    // Sends the keys to the form with no control active, then reads back from the master side of
    // tty as many bytes as were typed.
    std::string typedToTheModem(const char* keys, const char* tty) {
        vantel->form().clearActiveControl();
        QTest::keyClicks(&vantel->form(), keys);
        return arrived(devices.master(tty), std::string(keys).size());
    }

    std::unique_ptr<test_support::WholeVantel> vantel;
    QComboBox* list = nullptr;
};

// The box lists the labels. Once one is chosen, the box shows the node path and takes the item's
// hint as its tooltip, the port opens without messages, and typed text reaches ttyUSB3.
TEST_F(VantelPortList, ShowsEachPortByWhatItIsAndOpensTheChosenOneByItsName) {
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(0), u("ttyUSB2 — EC25, интерфейс 02"));
    EXPECT_EQ(list->itemText(1), u("ttyUSB3 — EC25, интерфейс 03"));
    EXPECT_TRUE(list->itemData(1, Qt::ToolTipRole).toString().contains(u("Серийный номер: EC25A0001")));
    // The drop-down must be at least as wide as the second label, so that it is not cut.
    EXPECT_GE(list->view()->minimumWidth(), list->fontMetrics().horizontalAdvance(list->itemText(1)))
        << "the drop-down is as wide as its labels";

    choose(list, u("ttyUSB3 — EC25, интерфейс 03"));
    ASSERT_TRUE(vantel->form().session().isOpen());
    EXPECT_EQ(QString::fromStdString(vantel->form().session().port()->name()), node("ttyUSB3"));
    EXPECT_EQ(list->currentText(), node("ttyUSB3")) << "the box shows the name the port opens by";
    EXPECT_EQ(list->toolTip(), list->itemData(1, Qt::ToolTipRole).toString());
    EXPECT_EQ(vantel->messages(), QStringList());
    EXPECT_EQ(typedToTheModem("AT", "ttyUSB3"), "AT");
}

// A second choice moves the open session to ttyUSB2, and the tooltip follows it.
TEST_F(VantelPortList, ChoosingAnotherPortMovesToIt) {
    choose(list, u("ttyUSB3 — EC25, интерфейс 03"));
    choose(list, u("ttyUSB2 — EC25, интерфейс 02"));
    ASSERT_TRUE(vantel->form().session().isOpen());
    EXPECT_EQ(QString::fromStdString(vantel->form().session().port()->name()), node("ttyUSB2"));
    EXPECT_EQ(list->currentText(), node("ttyUSB2"));
    EXPECT_TRUE(list->toolTip().contains(u("Интерфейс: 02"))) << list->toolTip().toStdString();
    EXPECT_EQ(typedToTheModem("ATI", "ttyUSB2"), "ATI");
}

TEST_F(VantelPortList, AByIdNameTypedIntoTheListOpensTheInterfaceItNames) {
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    // Ctrl+A selects what the line edit holds, so the typed by-id name replaces it.
    QTest::keyClick(list->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(list->lineEdit(), QString::fromStdString(byId));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(vantel->form().session().isOpen()) << vantel->messages().join("; ").toStdString();
    const std::string name = vantel->form().session().port()->name();
    // The session keeps the by-id path as its name, yet identifying that name still yields USB
    // interface 03.
    EXPECT_EQ(name, byId) << "the stable name is kept";
    const PortIdentity identity = ports.identify(name);
    EXPECT_EQ(identity.kind, PortIdentity::Kind::Usb);
    EXPECT_EQ(identity.interfaceNumber, "03");
    EXPECT_EQ(typedToTheModem("AT", "ttyUSB3"), "AT");
}

// Zelview's labels carry a "Порт:" prefix, and choosing one keeps the node path as the port tag.
TEST_F(PortLists, ZelviewShowsEachPortByWhatItIsStartsOnTheChosenOneAndKeepsItsName) {
    monitor::test::WindowFixture f({});
    f.provider = &ports;
    monitor::TMainForm& w = f.open();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString label = u("Порт:ttyUSB3 — EC25, интерфейс 03");
    choose(w.CB_Port, label);
    EXPECT_EQ(w.CB_Port->currentText(), label);
    EXPECT_TRUE(w.CB_Port->toolTip().contains(u("Серийный номер: EC25A0001"))) << w.CB_Port->toolTip().toStdString();
    EXPECT_EQ(w.portTag(), node("ttyUSB3")) << "the name is what is kept, not the label";

    QTest::mouseClick(w.ButtonStart, Qt::LeftButton);
    EXPECT_TRUE(w.running());
    EXPECT_TRUE(f.boxes.boxes.empty());
    // On Start the program sends 6 bytes, "AT@02\r", to the chosen port, and no message box
    // appears.
    EXPECT_EQ(arrived(devices.master("ttyUSB3"), 6), "AT@02\r");
    QTest::mouseClick(w.ButtonStop, Qt::LeftButton);
    w.close();
    // Closing saves the node path, not the label, under TMainForm/CB_Port_Tag.
    EXPECT_EQ(QSettings(f.iniPath(), QSettings::IniFormat).value("TMainForm/CB_Port_Tag").toString(), node("ttyUSB3"));

    // Dropping the form and opening a new one from the same fixture reads the saved name back.
    f.form.reset();
    monitor::TMainForm& again = f.open();
    again.show();
    EXPECT_EQ(again.CB_Port->currentText(), label) << "the kept name selects its port at the next start";
}

} // namespace
} // namespace serial::testing
