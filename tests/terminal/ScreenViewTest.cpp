// The terminal screen and the ASCII view as the user sees them in the shown window: scrolling
// back, the clear button, the rows of the ASCII view. Driven by real input events, with the
// blink and the repaint timers running.
#include "tests/support/Child.h"
#include "tests/support/Pictures.h"
#include "tests/support/WholeVantel.h"

#include "terminal/AsciiLinesView.h"
#include "terminal/OutCHARinASCII.h"
#include "terminal/TerminalSurface.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

using namespace test_support;

// Lets every timer of the window run for a while: the blink (made quick here) and the
// screen's frame timer fire several times.
void letTimersRun(int ms = 120) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

class ShownScreen : public VantelTest {
  protected:
    void SetUp() override {
        VantelTest::SetUp();
        test_support::child<QTimer>(form(), "Timer_Cursor")->setInterval(20); // the 300 ms blink, quicker
        form().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form()));
    }
    QScrollBar* bar() { return test_support::child<QAbstractScrollArea>(form(), "ScrollBox1")->verticalScrollBar(); }
    void printLines(int count) {
        for (int i = 0; i < count; ++i)
            form().TerminalPrint(QByteArray("line ") + QByteArray::number(i) + "\r\n", Qt::black);
        letTimersRun(40);
    }
    std::string line(int n) {
        auto b = form().screen().lineBytes(n);
        std::string s(b.begin(), b.end());
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    QWidget* viewport() { return test_support::child<QAbstractScrollArea>(form(), "ScrollBox1")->viewport(); }
    // What the window's buffer shows of `widget` (the screen: the viewport).
    QImage shown(QWidget* widget = nullptr) {
        widget = widget ? widget : viewport();
        const QImage window = QGuiApplication::primaryScreen()->grabWindow(form().winId()).toImage();
        const QRect box(widget->mapTo(&form(), QPoint(0, 0)), widget->size());
        return window.copy(box).convertToFormat(QImage::Format_RGB32);
    }
};

enum class ScrollInput { Wheel, PageUpKey, ArrowKeys };

class ScrollBack : public ShownScreen, public ::testing::WithParamInterface<ScrollInput> {
  protected:
    void scrollUp() {
        switch (GetParam()) {
        case ScrollInput::Wheel: {
            // Fifteen notches up, over the picture. The picture leaves the wheel to the scroll
            // box's viewport under it, where a real wheel event ends up; a sent one is not
            // passed on, so it goes there directly.
            QWidget* viewport = test_support::child<QAbstractScrollArea>(form(), "ScrollBox1")->viewport();
            const QPoint at(100, 100);
            QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 15 * 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(viewport, &wheel);
            break;
        }
        case ScrollInput::PageUpKey:
            QTest::keyClick(bar(), Qt::Key_PageUp);
            break;
        case ScrollInput::ArrowKeys:
            for (int i = 0; i < 10; ++i)
                QTest::keyClick(bar(), Qt::Key_Up);
            break;
        }
    }
};

TEST_P(ScrollBack, TheViewStaysWhereTheUserPutItAndNewLinesMoveItByOneLine) {
    printLines(120);
    const int following = bar()->value();
    ASSERT_EQ(following, (120 - 25) * 12) << "the view followed the cursor";

    scrollUp();
    const int scrolled = bar()->value();
    ASSERT_LT(scrolled, following);
    letTimersRun(); // blinks and frames
    EXPECT_EQ(bar()->value(), scrolled) << "the view jumped back";
    EXPECT_EQ(form().screen().scrollPosition(), scrolled);

    form().TerminalPrint(QByteArray("more\r"), Qt::black);
    letTimersRun();
    EXPECT_EQ(bar()->value(), scrolled + 12) << "a new line adds one line to where the view is";

    QTest::mouseClick(test_support::child<QPushButton>(form(), "SpeedButton10"), Qt::LeftButton);
    letTimersRun();
    EXPECT_EQ(bar()->value(), 0);
}

INSTANTIATE_TEST_SUITE_P(All, ScrollBack,
                         ::testing::Values(ScrollInput::Wheel, ScrollInput::PageUpKey, ScrollInput::ArrowKeys));

TEST_F(ShownScreen, AHelpPageTallerThanTheScreenCanBeReadFromItsTitle) {
    QDir(dir.path()).mkpath("Menu/Contane");
    QFile page(dir.filePath("Menu/Contane/ATcomm.atm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    for (int i = 0; i < 80; ++i)
        page.write("text of the page\r\n");
    page.close();
    form().showHelpPage("ATcomm.atm", QString::fromUtf8("***ВВОД AT КОМАНД***"));
    letTimersRun(40);
    ASSERT_GT(bar()->value(), 0);
    QTest::keyClick(bar(), Qt::Key_Home);
    letTimersRun();
    EXPECT_EQ(bar()->value(), 0) << "the title stays in sight";
    EXPECT_EQ(line(0), "***\xC2\xC2\xCE\xC4 AT \xCA\xCE\xCC\xC0\xCD\xC4***");
}

TEST_F(ShownScreen, TheClearButtonClearsTheScreen) {
    printLines(40);
    form().TerminalPrint(QByteArray("tail"), Qt::black);
    ASSERT_EQ(line(40), "tail");
    QTest::mouseClick(test_support::child<QPushButton>(form(), "SpeedButton10"), Qt::LeftButton);
    EXPECT_EQ(form().screen().cursorX(), 0);
    EXPECT_EQ(form().screen().cursorY(), 0);
    EXPECT_EQ(line(0), "");
    EXPECT_EQ(line(40), "");
    letTimersRun(40);
    EXPECT_EQ(bar()->value(), 0);
    // Nothing of the old text is left in the window either.
    const QImage picture = shown();
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 40; x < 384; x += 3)
            ASSERT_EQ(picture.pixel(x, y), form().screen().background().rgb()) << x << "," << y;
}

// The lines go straight into the window's buffer: scrolled to the end, scrolled back by the
// wheel and cleared, the window shows exactly the screen as drawn, in every colour.
TEST_F(ShownScreen, TheWindowShowsTheScreenAsDrawnWhereverItIsScrolled) {
    test_support::child<QTimer>(form(), "Timer_Cursor")->stop(); // a still cursor
    for (int i = 0; i < 120; ++i)
        form().TerminalPrint(QByteArray("line ") + QByteArray::number(i) + " " + QByteArray(i % 40, 'x') + "\r\n",
                             i % 3 == 0   ? QColor(Qt::black)
                             : i % 3 == 1 ? QColor(Qt::blue)
                                          : QColor(Qt::red));
    letTimersRun(60);
    auto same = [&](const char* where) {
        const QImage view = shown();
        const QImage& picture = form().screen().render();
        const int top = bar()->value();
        ASSERT_GT(view.height(), 12 * 30) << where;
        for (int y = 0; y < view.height(); ++y)
            for (int x = 0; x < std::min(view.width(), 384); ++x)
                ASSERT_EQ(view.pixel(x, y), picture.pixel(x, top + y)) << where << ": " << x << "," << y;
    };
    ASSERT_GT(bar()->value(), 0);
    same("at the end");
    QPoint at = viewport()->rect().center();
    for (int i = 0; i < 3; ++i) {
        QWheelEvent wheel(at, viewport()->mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &wheel);
        letTimersRun(20);
    }
    same("scrolled back");
    form().TerminalPrint(QByteArray("more\r\n"), Qt::black);
    letTimersRun(40);
    same("printed while scrolled back");
}

// The bar repaints only where its slider was and is: followed frame by frame through the
// screen's wrap to the top and moved by its own keys, the window shows it as a whole repaint
// draws it, with no slider left behind.
TEST_F(ShownScreen, TheScrollBarShowsItsSliderWhereverTheLinesTakeIt) {
    test_support::child<QTimer>(form(), "Timer_Cursor")->stop();
    auto same = [&](const char* where) {
        // -1: the two pictures are not even the same size.
        EXPECT_EQ(differingPixels(shown(bar()), bar()->grab().toImage()), 0) << where << " at " << bar()->value();
    };
    int printed = 0;
    for (int frame = 0; frame < 14; ++frame) {
        for (int i = 0; i < 40; ++i, ++printed)
            form().TerminalPrint(QByteArray("line ") + QByteArray::number(printed) + "\r\n", Qt::black);
        letTimersRun(40);
        same("following");
    }
    ASSERT_GT(printed, 500) << "the screen wrapped to its top";
    QTest::keyClick(bar(), Qt::Key_End);
    letTimersRun(40);
    same("at the end");
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(bar(), Qt::Key_PageUp);
        letTimersRun(20);
        same("a page up");
    }
}

class AsciiViewWindow : public VantelTest {
  protected:
    terminal::TForm4& view() { return static_cast<terminal::TForm4&>(*app->windows().Form4); }
    terminal::AsciiLinesView& memo() { return *view().Memo1; }
    void open() {
        test_support::child<QAction>(form(), "ASCII1")->trigger(); // the pop-up menu item
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view()));
        letTimersRun(40);
    }
    // Rows of yellow text bands in the shown view.
    std::vector<bool> bandsWithText() {
        const QImage shot = memo().viewport()->grab().toImage();
        std::vector<bool> bands;
        for (int top = 0; top + memo().rowHeight() <= shot.height(); top += memo().rowHeight()) {
            bool yellow = false;
            for (int y = top; y < top + memo().rowHeight(); ++y)
                for (int x = 0; x < shot.width(); ++x) {
                    const QRgb p = shot.pixel(x, y);
                    yellow |= qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 100;
                }
            bands.push_back(yellow);
        }
        return bands;
    }
};

TEST_F(AsciiViewWindow, RowsOfLineEndsStayOneLineHigh) {
    const std::uint8_t bytes[] = {13, 10, 'A', 13, 10, 'B', 10, 13, 'C'};
    form().TerminalPrint(bytes, sizeof bytes, Qt::black);
    open();
    ASSERT_EQ(memo().lastVisibleRow(), 8);
    const QFontMetrics metrics(memo().font());
    EXPECT_LE(memo().rowHeight(), metrics.lineSpacing() + 1);
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(memo().visualRect(row).top(), row * memo().rowHeight()) << row;
    const auto bands = bandsWithText();
    ASSERT_GE(bands.size(), 9u);
    for (int row = 0; row < 9; ++row)
        EXPECT_TRUE(bands[row]) << "row " << row << " has no text of its own";
}

TEST_F(AsciiViewWindow, OpensAtTheNewestLine) {
    std::vector<std::uint8_t> burst(1000);
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] = static_cast<std::uint8_t>('a' + i % 26);
    form().TerminalPrint(burst.data(), burst.size(), Qt::black);
    open();
    EXPECT_EQ(memo().lastVisibleRow(), 999);
    EXPECT_EQ(memo().verticalScrollBar()->value(), memo().verticalScrollBar()->maximum());
    EXPECT_GT(memo().firstVisibleRow(), 900);

    // Lines arriving while it is shown keep it at the newest; a double click empties it.
    form().TerminalPrint(QByteArray("xyz"), Qt::black);
    letTimersRun(40);
    EXPECT_EQ(memo().lastVisibleRow(), 1002);
    QTest::mouseDClick(memo().viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(form().asciiLines().lineCount(), 0u);
    letTimersRun(40);
    EXPECT_EQ(memo().lastVisibleRow(), -1);
}

TEST_F(AsciiViewWindow, RowsSelectedWithTheMouseAreCopied) {
    const std::uint8_t bytes[] = {'A', 0xC1, 13, 'C'}; // A, the Cyrillic Б, CR, C
    form().TerminalPrint(bytes, sizeof bytes, Qt::black);
    open();
    QGuiApplication::clipboard()->clear();
    QWidget* rows = memo().viewport();
    QTest::mousePress(rows, Qt::LeftButton, {}, memo().visualRect(1).center());
    QTest::mouseMove(rows, memo().visualRect(2).center());
    QTest::mouseRelease(rows, Qt::LeftButton, {}, memo().visualRect(2).center());
    QTest::keyClick(&memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("193  Б\n13"));

    QTest::mouseClick(rows, Qt::LeftButton, Qt::ShiftModifier, memo().visualRect(3).center());
    QTest::keyClick(&memo(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("193  Б\n13\n67  C"));
    // Drawn in yellow with black text.
    saveScreenshot(&view(), "ascii-selection");
    const QImage shot = rows->grab().toImage();
    EXPECT_EQ(shot.pixel(memo().visualRect(3).right() - 2, memo().visualRect(3).center().y()), qRgb(255, 255, 0));
    EXPECT_EQ(shot.pixel(memo().visualRect(0).right() - 2, memo().visualRect(0).center().y()), qRgb(0, 0, 0));

    form().asciiLines().clearLines(); // emptied, nothing is left to copy
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&memo(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "");
}

} // namespace
