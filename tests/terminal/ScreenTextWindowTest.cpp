// Text in and out of the shown terminal screen, by mouse and keys as a user does it: selecting
// and copying, pasting to the modem, finding in the scroll-back, saving it to a file.
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "terminal/TerminalSurface.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

namespace {

using namespace test_support;
using terminal::FileEncoding;
using terminal::ScreenSaveChoice;
using G = terminal::ScreenGeometry;

// SetUp waits until the window is active so key clicks reach a focused widget. It also clears the
// clipboard, so a copy that copies nothing reads back as "".
class ScreenText : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        form().show();
        form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form()));
        QGuiApplication::clipboard()->clear();
    }
    QWidget* surface() { return child<QWidget>(form(), "Image1"); }
    QScrollBar* bar() { return child<QAbstractScrollArea>(form(), "ScrollBox1")->verticalScrollBar(); }
    QWidget* findBar() { return child<QWidget>(form(), "FindBar"); }
    QLineEdit* findEdit() { return child<QLineEdit>(form(), "FindEdit"); }
    QString findStatus() { return child<QLabel>(form(), "FindStatus")->text(); }
    // The text is encoded to Windows-1251 before TerminalPrint, the same way the modem's bytes
    // would arrive.
    void show(const char* utf8) {
        form().TerminalPrint(QByteArray::fromStdString(cp(utf8)), Qt::black);
        settle(40);
    }
    // The middle of a cell, or its left or right edge, on the surface.
    static QPoint cell(int line, int column, int dx = 4) {
        // The column offset is `dx`: 1 lies near a cell's left edge and 7 near its right. The y is
        // the line's vertical middle.
        return {column * G::CharWidth + dx, line * G::LineHeight + G::LineHeight / 2};
    }
    void drag(QPoint from, QPoint to) {
        QTest::mousePress(surface(), Qt::LeftButton, {}, from);
        // A move through the midpoint comes before the move to the target, so the surface sees the
        // drag in progress rather than one jump.
        QTest::mouseMove(surface(), (from + to) / 2);
        QTest::mouseMove(surface(), to);
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, to);
    }
    // Keys with no control focused, as after a click on the screen.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        // With nothing focused, the form takes the key instead.
        QTest::keyClick(focused ? focused : &form(), k, modifiers);
    }
    QString clipboard() { return QGuiApplication::clipboard()->text(); }
    // Right click on the screen and a click on the item of its menu.
    void menuItem(const char* name, QPoint at = cell(2, 2)) {
        // The event the window system makes of a right click (a sent click makes none offscreen).
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, surface()->mapToGlobal(at));
        QCoreApplication::sendEvent(surface(), &request);
        // The menu and its actions are found by object name. A disabled action fails the test
        // before any click.
        auto* menu = child<QMenu>(form(), "ScreenMenu");
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); }, 2000));
        QAction* action = menu->findChild<QAction*>(name);
        ASSERT_TRUE(action);
        ASSERT_TRUE(action->isEnabled()) << name;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        ASSERT_TRUE(waitFor([&] { return !menu->isVisible(); }, 2000));
        settle(20);
    }
};

TEST_F(ScreenText, ADragAcrossLinesSelectsAndCtrlInsertCopiesItAsUtf8) {
    show("AT+COPS?\r\n+COPS: 0,0,\"МТС RUS\"\r\nOK\r\n");
    drag(cell(0, 2, 1), cell(1, 14, 7)); // from "+COPS?" to the end of "МТС"
    saveScreenshot(&form(), "screen-selection");
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), u("+COPS?\n+COPS: 0,0,\"МТС"));
    EXPECT_EQ(sentNow(), "") << "copying sends nothing";

    // Drawn inverted: the selected cell's background is the inverse of the screen's.
    const QImage picture = surface()->grab().toImage();
    const QColor back = form().screen().background();
    EXPECT_EQ(picture.pixelColor(cell(0, 20)).rgb(), qRgb(255 - back.red(), 255 - back.green(), 255 - back.blue()));
    EXPECT_EQ(picture.pixelColor(cell(2, 20)).rgb(), back.rgb());
}

TEST_F(ScreenText, HeldBelowTheBoxTheDragScrollsTheViewOnItsOwn) {
    for (int i = 0; i < 100; ++i)
        show(QByteArray("line " + QByteArray::number(i) + "\r\n").constData());
    bar()->setValue(0);
    settle(20);
    const int height = child<QAbstractScrollArea>(form(), "ScrollBox1")->viewport()->height();
    QTest::mousePress(surface(), Qt::LeftButton, {}, cell(2, 0, 0));
    // Holding the pointer 20 pixels below the viewport, with no further moves, must keep the view
    // scrolling.
    QTest::mouseMove(surface(), QPoint(20, height + 20)); // below the box, then held still
    ASSERT_TRUE(waitFor([&] { return bar()->value() >= 10 * G::LineHeight; }, 3000));
    const QPoint end(20, bar()->value() + height + 20);
    QTest::mouseRelease(surface(), Qt::LeftButton, {}, end);
    const int stopped = bar()->value();
    settle(150);
    EXPECT_EQ(bar()->value(), stopped) << "the view stops with the release";
    key(Qt::Key_Insert, Qt::ControlModifier);
    const QStringList copied = clipboard().split(u'\n');
    EXPECT_EQ(copied.front(), "line 2");
    EXPECT_GE(copied.size(), height / G::LineHeight + 8) << "the selection went on with the view";
}

// Scrolled back, the pointer selects the lines it is over, and they are drawn inverted there.
TEST_F(ScreenText, ADragInAViewScrolledBackSelectsTheLinesUnderThePointer) {
    for (int i = 0; i < 100; ++i)
        show(QByteArray("line " + QByteArray::number(i) + "\r\n").constData());
    bar()->setValue(60 * G::LineHeight);
    settle(20);
    drag(cell(0, 0, 0), cell(1, 6, 7)); // the view's first two lines
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "line 60\nline 61");
    const QImage picture = surface()->grab().toImage();
    const QColor back = form().screen().background();
    EXPECT_EQ(picture.pixelColor(cell(0, 20)).rgb(), qRgb(255 - back.red(), 255 - back.green(), 255 - back.blue()));
    EXPECT_EQ(picture.pixelColor(cell(2, 20)).rgb(), back.rgb());
}

TEST_F(ScreenText, DoubleClickSelectsAWordAndATripleClickALine) {
    show("+CREG: 1,\"Связь_2\"\r\n");
    // Column 12 falls inside "Связь_2", which begins at column 10. The word takes in the
    // underscore and digit but not the quotes.
    QTest::mouseDClick(surface(), Qt::LeftButton, {}, cell(0, 12));
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), u("Связь_2"));
    // A single click right after the double click counts as a third click and selects the whole
    // line.
    QTest::mouseClick(surface(), Qt::LeftButton, {}, cell(0, 12));
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), u("+CREG: 1,\"Связь_2\""));
}

TEST_F(ScreenText, TheSelectionStaysWhileTextArrivesAndGoesWithAClear) {
    show("first\r\n");
    drag(cell(0, 0, 0), cell(0, 4, 7));
    show("second line\r\nthird");
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "first");
    // The clipboard is cleared again after the clear, so an empty result shows the copy found
    // nothing selected.
    click("SpeedButton10");
    settle(40);
    QGuiApplication::clipboard()->clear();
    key(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(clipboard(), "") << "nothing is selected after the clear";
}

TEST_F(ScreenText, TheMenuCopiesAllAndSelectsAll) {
    show("ATI\r\nМодем ЗАО\r\n\r\nOK\r\n");
    menuItem("CopyAllText");
    // Copy-all ends at the last text. Select-all followed by copy also carries the final line end,
    // as in the screen-level select-all case.
    EXPECT_EQ(clipboard(), u("ATI\nМодем ЗАО\n\nOK"));
    QGuiApplication::clipboard()->clear();
    menuItem("SelectAllText");
    menuItem("CopyText");
    EXPECT_EQ(clipboard(), u("ATI\nМодем ЗАО\n\nOK\n"));
}

struct PasteCase {
    const char* name;
    const char* clipboard;
    std::vector<platform::BoxAnswer> answers;
    // The expected modem bytes are written in UTF-8 and converted with cp() for the comparison. An
    // empty string means nothing may be sent.
    std::string modem;         // Windows-1251 bytes as UTF-8
    const char* box = nullptr; // the box shown, if any
};

TEST_F(ScreenText, PastedTextReachesTheModemAsTyped) {
    ASSERT_TRUE(openPort());
    clearMessages();
    const PasteCase cases[] = {
        {"one line", "AT+CMGF=1", {}, "AT+CMGF=1"},
        {"one line with its end", "ATD+79001234567;\r\n", {}, "ATD+79001234567;\r"},
        {"Cyrillic", "Привет", {}, "Привет"},
        {"several lines asked and sent",
         "AT\nATI\r\nAT+CSQ",
         {platform::BoxAnswer::Yes},
         "AT\rATI\rAT+CSQ",
         "Отправить модему текст из нескольких строк?\nСтрок: 3"},
        {"several lines declined",
         "AT\nATI\n",
         {platform::BoxAnswer::No},
         "",
         "Отправить модему текст из нескольких строк?\nСтрок: 2"},
        {"a character the code page lacks",
         "AT ✓ 中",
         {},
         "",
         "Текст не отправлен: в кодировке Windows-1251 нет символов\n«✓» (U+2713), «中» (U+4E2D)"},
    };
    enum Way { ShiftInsert, MiddleButton, Menu };
    for (Way way : {ShiftInsert, MiddleButton, Menu}) {
        for (const PasteCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " way " + std::to_string(way));
            QGuiApplication::clipboard()->setText(u(c.clipboard));
            // Answers are queued before the paste, so a question box raised by a multi-line paste
            // gets Yes or No.
            boxes.answers = c.answers;
            if (way == ShiftInsert)
                key(Qt::Key_Insert, Qt::ShiftModifier);
            else if (way == MiddleButton)
                QTest::mouseClick(surface(), Qt::MiddleButton, {}, cell(3, 3));
            else
                menuItem("PasteText");
            // "AT\nATI\r\nAT+CSQ" has three lines and becomes "AT\rATI\rAT+CSQ". The last line had
            // no end, so no CR follows it.
            EXPECT_EQ(sent(cp(c.modem.c_str()).size()), cp(c.modem.c_str()));
            EXPECT_EQ(messages(), c.box ? QStringList{u(c.box)} : QStringList{});
            clearMessages();
        }
    }
}

TEST_F(ScreenText, FindGoesForwardBackRoundTheEndsAndScrollsThere) {
    show("AT+CSQ\r\n+CSQ: 20,0\r\nOK\r\n");
    for (int i = 0; i < 300; ++i)
        show("filler\r\n");
    show("+csq: 31,0\r\nok\r\n");
    bar()->setValue(0);
    settle(20);
    auto* box = child<QAbstractScrollArea>(form(), "ScrollBox1");
    const QRect screenPlace = box->geometry();

    key(Qt::Key_F3);
    ASSERT_TRUE(findBar()->isVisible());
    // The bar must sit wholly above the scroll box. The box's geometry is checked again once the
    // bar closes.
    EXPECT_LT(findBar()->geometry().bottom(), box->geometry().top()) << "the bar hides no line";
    ASSERT_EQ(QApplication::focusWidget(), findEdit());
    QTest::keyClicks(findEdit(), "+CSQ:");
    settle(20);
    saveScreenshot(&form(), "screen-find");
    // A line counts as seen only when it lies wholly inside the viewport at the current scroll
    // value.
    const auto seen = [&](int line) {
        const int top = bar()->value();
        const int height = child<QAbstractScrollArea>(form(), "ScrollBox1")->viewport()->height();
        return line * G::LineHeight >= top && (line + 1) * G::LineHeight <= top + height;
    };
    EXPECT_TRUE(seen(1));
    EXPECT_EQ(findStatus(), "");

    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int line;
        const char* status;
    } steps[] = {
        {Qt::Key_F3, Qt::NoModifier, 303, ""},           // the lower-case one far below
        {Qt::Key_Return, Qt::NoModifier, 1, "С начала"}, // past the last: round to the first
        {Qt::Key_F3, Qt::ShiftModifier, 303, "С конца"}, // back past the first
        {Qt::Key_Return, Qt::ShiftModifier, 1, ""},      // back again
    };
    for (const Step& s : steps) {
        QTest::keyClick(findEdit(), s.key, s.modifiers);
        settle(20);
        EXPECT_TRUE(seen(s.line)) << s.line;
        EXPECT_EQ(findStatus(), u(s.status)) << s.line;
        if (s.line == 303)
            saveScreenshot(&form(), "screen-find-far");
    }

    // Selecting the edit's text first makes the typed text replace the old search instead of
    // extending it.
    findEdit()->selectAll();
    QTest::keyClicks(findEdit(), "CREG");
    EXPECT_EQ(findStatus(), u("Не найдено"));
    EXPECT_EQ(sentNow(), "") << "finding sends nothing";

    QTest::keyClick(findEdit(), Qt::Key_Escape);
    EXPECT_FALSE(findBar()->isVisible());
    EXPECT_EQ(box->geometry(), screenPlace);
    EXPECT_EQ(sentNow(), "") << "the Esc that closes the bar is not the modem's";
}

TEST_F(ScreenText, WithTheFindBarClosedTheModemStillGetsItsKeys) {
    ASSERT_TRUE(openPort());
    key(Qt::Key_F3);
    ASSERT_TRUE(findBar()->isVisible());
    QTest::keyClick(findEdit(), Qt::Key_Escape);
    ASSERT_FALSE(findBar()->isVisible());
    // Control letters go out as their control codes: Ctrl+F as 0x06, Ctrl+C as 0x03, Ctrl+V as
    // 0x16. Copy and paste here use Ctrl+Insert and Shift+Insert instead.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::string byte;
    } keys[] = {
        {Qt::Key_F, Qt::ControlModifier, "\x06"}, {Qt::Key_C, Qt::ControlModifier, "\x03"},
        {Qt::Key_V, Qt::ControlModifier, "\x16"}, {Qt::Key_Return, Qt::NoModifier, "\r"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b"}, {Qt::Key_A, Qt::NoModifier, "a"},
    };
    for (const auto& k : keys) {
        key(k.key, k.modifiers);
        EXPECT_EQ(sent(1), k.byte) << k.byte;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(ScreenText, TheScrollBackIsSavedInEitherEncodingWithOrWithoutTimes) {
    show("AT+CGMI\r\nЗавод\r\n");
    const struct {
        const char* file;
        FileEncoding encoding;
        bool withTimes;
        std::string expected;
    } cases[] = {
        {"a.txt", FileEncoding::Utf8, false, "AT+CGMI\nЗавод\n"},
        {"b.txt", FileEncoding::Cp1251, false, cp("AT+CGMI\nЗавод\n")},
        {"c.txt", FileEncoding::Utf8, true, "10:55:03.000  AT+CGMI\n10:55:03.000  Завод\n"},
        {"d.txt", FileEncoding::Cp1251, true, cp("10:55:03.000  AT+CGMI\n10:55:03.000  Завод\n")},
    };
    for (const auto& c : cases) {
        // Each queued choice answers one save dialog in turn: the file path, the encoding and
        // whether to add times.
        saveAnswers.push_back(ScreenSaveChoice{path(c.file), c.encoding, c.withTimes});
        menuItem("SaveText");
        EXPECT_EQ(read(c.file), c.expected) << c.file;
    }
    ASSERT_EQ(saveDialogs.size(), 4u);
    // Only the first dialog's filter count and starting folder are checked, although four dialogs
    // were recorded.
    EXPECT_EQ(saveDialogs[0].filters.size(), 4);
    EXPECT_TRUE(saveDialogs[0].initialPath.startsWith(dir.path())) << saveDialogs[0].initialPath.toStdString();
    EXPECT_TRUE(messages().isEmpty());

    menuItem("SaveText"); // cancelled: nothing written, nothing said
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace
