// Every text of every Vantel window fits its widget at the installed fonts. Each window is shown,
// each of its tab pages in turn, with the longest texts its labels hold at run time (a long port
// path, the longest status texts, large counters), and every visible widget is measured.
#include "terminal/VantelWindows.h"
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>

#include <set>

namespace {

using namespace test_support;

// A by-id path far longer than the /dev/tty names. It is used both as a typed port name and as the
// longest text the port panel must show.
const char* const LongPortPath = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

// Drops the ampersands that mark shortcuts, so the measured width is the drawn one. The pattern
// removes each & not followed by another, so "&Open" gives "Open" and "A&&B" gives "A&B".
QString plain(QString text) {
    return text.remove(QRegularExpression("&(?!&)"));
}

// Builds a slash-separated path from the top-level widget down to w. Any widget without an object
// name is named by its class, so a report line points at the widget.
QString describe(const QWidget* w) {
    QString path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name =
            p->objectName().isEmpty() ? QString::fromLatin1(p->metaObject()->className()) : p->objectName();
        path = path.isEmpty() ? name : name + "/" + path;
    }
    return path;
}

// The width each line of the text needs, and how many lines it has.
int widest(const QFontMetrics& fm, const QString& text) {
    // A text without a newline is one line, and an empty text gives width 0.
    int width = 0;
    for (const QString& line : text.split('\n'))
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// One text that does not fit: where it is, what it says, and the pixels it needs against the
// pixels it has.
struct Misfit {
    QString where;
    QString text;
    int needed;
    int available;
};

// Collects misfits over any number of widgets. widget() picks the check by the widget's type and
// does nothing for types it does not handle, such as containers.
class Measure {
  public:
    std::vector<Misfit> misfits;

    void widget(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            return this->label(label);
        if (auto* button = qobject_cast<QPushButton*>(w))
            return pushButton(button);
        if (auto* check = qobject_cast<QCheckBox*>(w))
            return checkable(check, QStyle::SE_CheckBoxContents);
        if (auto* radio = qobject_cast<QRadioButton*>(w))
            return checkable(radio, QStyle::SE_RadioButtonContents);
        if (auto* group = qobject_cast<QGroupBox*>(w))
            return groupBox(group);
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return comboBox(combo);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            return lineEdit(edit);
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            return tabBar(tabs);
        if (auto* bar = qobject_cast<QMenuBar*>(w))
            return menuBar(bar);
    }

  private:
    // Only a strict excess is recorded, so a text needing exactly its room fits.
    void check(QWidget* w, const QString& text, int needed, int available) {
        if (needed > available)
            misfits.push_back({describe(w), text, needed, available});
    }

    void label(QLabel* l) {
        if (l->text().isEmpty())
            return;
        // The label's margin is taken off each side of the contents rectangle, since text is not
        // drawn there.
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const QFontMetrics fm(l->font());
        // Rich text, declared as such or guessed by Qt from the text, is laid out in a document
        // with the label's font and no document margin. With word wrap the document gets the
        // label's width, so its height counts the wrapped lines.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()))) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            if (l->wordWrap())
                doc.setTextWidth(room.width());
            check(l, l->text(), static_cast<int>(std::ceil(doc.idealWidth())), room.width());
            check(l, l->text() + " (height)", static_cast<int>(std::ceil(doc.size().height())), room.height());
            return;
        }
        // Plain wrapped text cannot overflow sideways, so only its height is checked. It is laid
        // out in the label's width inside a practically unbounded height.
        if (l->wordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, l->text());
            check(l, l->text() + " (height)", need.height(), room.height());
            return;
        }
        // Unwrapped plain text needs its widest line across and one font height per line down,
        // with 2 pixels of slack on the height. For example, a two-line text at a 15 pixel font
        // needs 30 pixels and still fits a 28 pixel room.
        check(l, l->text(), widest(fm, l->text()), room.width());
        check(l, l->text() + " (height)", fm.height() * static_cast<int>(l->text().count('\n') + 1), room.height() + 2);
    }

    void pushButton(QPushButton* b) {
        if (b->text().isEmpty())
            return;
        // The style gives the contents rectangle for a button with this button's state and
        // flatness, which is the room left inside its frame.
        QStyleOptionButton option;
        option.initFrom(b);
        option.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
        // Blanks at the end of a caption show nothing.
        int needed = QFontMetrics(b->font()).horizontalAdvance(plain(b->text()).trimmed());
        // An icon takes its width plus 4 pixels of spacing out of the same room.
        if (!b->icon().isNull())
            needed += b->iconSize().width() + 4;
        check(b, b->text(), needed, room.width());
    }

    void checkable(QAbstractButton* b, QStyle::SubElement contents) {
        if (b->text().isEmpty())
            return;
        // option.text is filled so the style computes the text area beside the indicator for this
        // caption.
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(contents, &option, b);
        check(b, b->text(), QFontMetrics(b->font()).horizontalAdvance(plain(b->text())), room.width());
    }

    void groupBox(QGroupBox* g) {
        if (g->title().isEmpty())
            return;
        // The title sits inside the frame with room for the frame's corner on both sides.
        check(g, g->title(), QFontMetrics(g->font()).horizontalAdvance(plain(g->title())) + 16, g->width());
    }

    // Measures the shown text against the edit field's rectangle as the style places it beside the
    // arrow.
    void comboBox(QComboBox* c) {
        const QString text = c->currentText();
        if (text.isEmpty())
            return;
        // A typed path scrolls in its line edit like any typed text; what the list offers must fit.
        if (c->isEditable() && c->findText(text) < 0 && text != terminal::TForm1::PortPrompt)
            return;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.currentText = text;
        QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        if (c->isEditable())
            room.adjust(2, 0, -2, 0); // the line edit's own margins
        check(c, text, QFontMetrics(c->font()).horizontalAdvance(text), room.width());
    }

    void lineEdit(QLineEdit* e) {
        // A line edit inside a combo box is skipped because comboBox() already measures that text.
        if (e->text().isEmpty() || qobject_cast<QComboBox*>(e->parentWidget()))
            return;
        const QMargins margins = e->textMargins();
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        // The room is the width less the frame on both sides, 4 pixels of inner padding and any
        // text margins. A 100 pixel edit with a 1 pixel frame and no margins leaves 100 - 2 - 4 =
        // 94.
        const int room = e->width() - 2 * frame - 4 - margins.left() - margins.right();
        check(e, e->text(), QFontMetrics(e->font()).horizontalAdvance(e->text()), room);
    }

    // The size a tab asks for, style sheet included, is the bar's own business.
    struct TabBarSizes : QTabBar {
        using QTabBar::tabSizeHint;
    };

    void tabBar(QTabBar* bar) {
        // Taking the address through the derived struct yields a pointer to QTabBar's protected
        // tabSizeHint. That pointer can be applied to any QTabBar without a cast.
        const auto sizeHint = &TabBarSizes::tabSizeHint;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect tab = bar->tabRect(i);
            check(bar, bar->tabText(i), (bar->*sizeHint)(i).width(), tab.width());
            // A second check that the tab ends inside the bar, so a tab pushed past the right edge
            // is caught even when its own size fits.
            check(bar, bar->tabText(i) + " (in the bar)", tab.right() + 1, bar->width());
        }
    }

    void menuBar(QMenuBar* bar) {
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            // Each action's place must end inside the bar's width.
            check(bar, action->text(), place.right() + 1, bar->width());
        }
    }
};

// Fixture with a long by-id port added to the port list and a clock fixed at 23:58:58. Both go in
// through options.customize, which is assigned before the base SetUp runs.
class TextFit : public VantelTest {
  protected:
    void SetUp() override {
        options.customize = [this](terminal::VantelServices& services) {
            ports.add(LongPortPath, cable, 0);
            services.now = [] { return QDateTime(QDate(2026, 12, 28), QTime(23, 58, 58)); };
        };
        VantelTest::SetUp();
        // The system lists /dev/tty* names; a path like this one is typed.
        const QSignalBlocker quiet(test_support::child<QComboBox>(form(), "ComboBox1"));
        test_support::child<QComboBox>(form(), "ComboBox1")
            ->removeItem(test_support::child<QComboBox>(form(), "ComboBox1")->findText(LongPortPath));
    }

    // Shows each window, each of its tab pages in turn, and measures every visible widget.
    std::vector<Misfit> walk(QWidget* window) {
        // Collects misfits across every pass. Widgets outside the tab pages are measured again on
        // each pass, and report() folds the repeats together.
        Measure measure;
        window->show();
        // Events are processed so the shown window is laid out before anything is measured.
        QCoreApplication::processEvents();
        std::vector<QTabWidget*> tabs;
        for (QTabWidget* t : window->findChildren<QTabWidget*>())
            tabs.push_back(t);
        auto measureAll = [&] {
            QCoreApplication::processEvents();
            // isVisibleTo(window) limits each pass to the current tab pages and the other shown
            // parts.
            for (QWidget* w : window->findChildren<QWidget*>())
                if (w->isVisibleTo(window))
                    measure.widget(w);
            measure.widget(window);
        };
        measureAll();
        for (QTabWidget* t : tabs)
            for (int i = 0; i < t->count(); ++i) {
                t->setCurrentIndex(i);
                measureAll();
            }
        // Every tab widget returns to its first page and the window is hidden, so the next walk
        // starts from the same state.
        for (QTabWidget* t : tabs)
            t->setCurrentIndex(0);
        window->hide();
        return measure.misfits;
    }

    static std::string report(const std::vector<Misfit>& misfits) {
        std::set<std::string> lines; // a widget seen on several passes is reported once
        for (const Misfit& m : misfits)
            lines.insert((m.where + ": \"" + m.text + "\" needs " + QString::number(m.needed) + " px, has " +
                          QString::number(m.available))
                             .toStdString());
        std::string out;
        for (const std::string& line : lines)
            out += "  " + line + "\n";
        return out;
    }
};

TEST_F(TextFit, EveryTextOfTheMainWindowFitsWithTheLongestRunTimeTexts) {
    test_support::child<QComboBox>(form(), "ComboBox1")->setEditText(LongPortPath); // opens it
    ASSERT_TRUE(form().session().isOpen());
    // The settings lists get long values so the first status panel reads 256000 8 Even 2.
    test_support::child<QComboBox>(form(), "ComboBox2")->setEditText("256000");
    test_support::child<QComboBox>(form(), "ComboBox4")->setEditText("Even");
    test_support::child<QComboBox>(form(), "ComboBox5")->setEditText("2");
    // Runs the form's timer handler once, so the status panels are checked after it has run with
    // the fixed clock.
    form().Timer1Timer();
    // Both edits get 4294967295, the largest 32-bit unsigned number, as their text.
    test_support::child<QLineEdit>(form(), "Edit13")->setText("4294967295");
    test_support::child<QLineEdit>(form(), "Edit14")->setText("4294967295");
    ASSERT_EQ(test_support::child<QLabel>(form(), "StatusPanel1")->text(), "256000 8 Even 2");
    ASSERT_EQ(test_support::child<QLabel>(form(), "StatusPanel2")->text(),
              QString::fromUtf8("Управление потоком: ОТКЛЮЧЕНО"));
    ASSERT_EQ(test_support::child<QLabel>(form(), "StatusPanel4")->text(), QString::fromUtf8("Время: 23:58:58"));
    std::vector<Misfit> misfits = walk(&form());
    // The longest process text is shown while its tab is up; walk() has shown every tab.
    EXPECT_TRUE(misfits.empty()) << report(misfits);

    // The widths of the status bar's panels, left to right, each across the bar's text line.
    const int widths[] = {75, 100, 200, 250, 100};
    // Each panel keeps its fixed width and is inset 3 pixels from the top and the bottom of its
    // parent.
    for (int i = 0; i < 5; ++i) {
        QLabel* panel = test_support::child<QLabel>(form(), qPrintable(QStringLiteral("StatusPanel%1").arg(i)));
        EXPECT_EQ(panel->width(), widths[i]) << i;
        EXPECT_EQ(panel->geometry().top(), 3) << i;
        EXPECT_EQ(panel->geometry().bottom(), panel->parentWidget()->height() - 3) << i;
    }
}

// The clock's panel changes every second: its new text is drawn without laying the status bar
// out again.
TEST_F(TextFit, ANewStatusTextLaysNothingOut) {
    form().show();
    QCoreApplication::processEvents();
    // Counts the LayoutRequest events reaching the status bar. It returns false, so each event
    // still takes its normal course.
    struct LayoutCount : QObject {
        int requests = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            requests += event->type() == QEvent::LayoutRequest;
            return false;
        }
    } count;
    QWidget* bar = test_support::child<QWidget>(form(), "StatusBar1");
    bar->installEventFilter(&count);
    test_support::child<QLabel>(form(), "StatusPanel4")->setText(QString::fromUtf8("Время: 23:59:59"));
    test_support::child<QLabel>(form(), "StatusPanel3")->setText(QString::fromUtf8("Порт не открыт"));
    // The posted events run here, so any layout request caused by the new texts is counted before
    // the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(count.requests, 0);
}

TEST_F(TextFit, TheStatusBarShowsTheEndOfALongPortPath) {
    test_support::child<QComboBox>(form(), "ComboBox1")->setEditText(LongPortPath);
    QLabel* panel = test_support::child<QLabel>(form(), "StatusPanel0");
    // The end tells ports apart (ttyUSB0, ttyUSB1, ...-port0); the whole path is in the hint.
    EXPECT_TRUE(panel->text().startsWith(QString::fromUtf8("Порт: …"))) << panel->text().toStdString();
    EXPECT_TRUE(panel->text().endsWith("port0")) << panel->text().toStdString();
    EXPECT_EQ(panel->toolTip(), QString::fromUtf8("Порт: ") + LongPortPath);
    // A short name is shown whole, with no ellipsis.
    test_support::child<QComboBox>(form(), "ComboBox1")->setEditText("virtual0");
    EXPECT_EQ(panel->text(), QString::fromUtf8("Порт: virtual0"));
    // The device is added to the port list before it is typed, and the panel then shows its name
    // without the directory.
    ports.add("/dev/ttyUSB0", cable, 0);
    test_support::child<QComboBox>(form(), "ComboBox1")->setEditText("/dev/ttyUSB0");
    EXPECT_EQ(panel->text(), QString::fromUtf8("Порт: ttyUSB0")) << "a device's own name is shown whole";
    EXPECT_EQ(panel->toolTip(), QString::fromUtf8("Порт: /dev/ttyUSB0"));
}

// A window to measure: its name, which becomes the test name, and a pointer to the VantelWindows
// member that owns it.
struct OtherWindow {
    const char* name;
    std::unique_ptr<QWidget> terminal::VantelWindows::*window;
};
class OtherWindowsFit : public TextFit, public ::testing::WithParamInterface<OtherWindow> {};

TEST_P(OtherWindowsFit, EveryTextFits) {
    // The member pointer is applied to the application's windows, and the window must exist for
    // the walk to run.
    QWidget* window = (app->windows().*GetParam().window).get();
    ASSERT_NE(window, nullptr);
    const std::vector<Misfit> misfits = walk(window);
    EXPECT_TRUE(misfits.empty()) << report(misfits);
}

INSTANTIATE_TEST_SUITE_P(Vantel, OtherWindowsFit,
                         ::testing::Values(OtherWindow{"Form2", &terminal::VantelWindows::Form2},
                                           OtherWindow{"Form3", &terminal::VantelWindows::Form3},
                                           OtherWindow{"Form4", &terminal::VantelWindows::Form4},
                                           OtherWindow{"Form5", &terminal::VantelWindows::Form5},
                                           OtherWindow{"Form6", &terminal::VantelWindows::Form6},
                                           OtherWindow{"Form7", &terminal::VantelWindows::Form7},
                                           OtherWindow{"Form8", &terminal::VantelWindows::Form8}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
