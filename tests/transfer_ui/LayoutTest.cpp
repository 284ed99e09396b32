// The two tabs and the two windows as a user sees them: every control inside its parent, no
// two overlapping, every caption with room. VZ_SCREENSHOTS=folder saves pictures of them.
#include "OneProgram.h"
#include "tests/support/Child.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

namespace transfer_ui_test {

using namespace test_support;
namespace {

// Returns the width a caption needs: a button's trimmed text plus 8 pixels of margin, or an
// unwrapped label's whole text. Wrapped labels and all other widgets need 0, so the width check
// always passes for them; a button whose text measures 60 pixels must be at least 68 wide.
int captionRoom(const QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return metrics.horizontalAdvance(button->text().trimmed()) + 8;
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->wordWrap())
            return 0;
        return metrics.horizontalAdvance(label->text());
    }
    return 0;
}

// Names a control in failure reports by the text a user sees on a label, otherwise by its object
// name.
QString nameOf(const QWidget* widget) {
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return widget->objectName();
}

// Every shown control of `container` lies inside it, overlaps no sibling and fits its caption;
// a wrapped label fits its text in its height.
void expectTidy(const QWidget* container) {
    std::vector<const QWidget*> shown;
    for (const QObject* object : container->children()) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        // Only direct children laid inside the container count; explicitly hidden controls and
        // separate windows are skipped.
        if (widget == nullptr || widget->isHidden() || widget->isWindow())
            continue;
        shown.push_back(widget);
        const std::string name = nameOf(widget).toStdString();
        // The geometry is in the container's coordinates, matching its rect() with origin at zero.
        EXPECT_TRUE(container->rect().contains(widget->geometry())) << name;
        EXPECT_LE(captionRoom(widget), widget->width()) << name;
        if (auto* label = qobject_cast<const QLabel*>(widget); label && label->wordWrap()) {
            // heightForWidth at the current width gives the height the wrapped text needs, so a
            // shorter label cuts lines off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << name;
        }
    }
    // Each pair of shown controls is compared once.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << nameOf(shown[i]).toStdString() << " and " << nameOf(shown[j]).toStdString();
}

class Layout : public OneProgram {};

TEST_F(Layout, TheFileTransferTabIsTidy) {
    v->selectTab(1);
    QWidget* sheet = test_support::child<QWidget>(v->form(), "TabSheet2");
    // The sheet is checked only once it is visible, so its layout has given the controls their
    // sizes.
    ASSERT_TRUE(waitFor([&] { return sheet->isVisible(); }));
    expectTidy(sheet);
    saveScreenshot(&v->form(), "Form1-TabSheet2");
}

TEST_F(Layout, TheProgrammingTabIsTidyWithEverythingShown) {
    v->selectTab(2);
    QWidget* sheet = test_support::child<QWidget>(v->form(), "TabSheet3");
    // These controls start hidden; they are shown so that they too are checked against their
    // neighbours.
    for (const char* name : {"SpeedButton15", "SpeedButton16", "Gauge2", "Gauge3"})
        v->control<QWidget>(name)->show();
    ASSERT_TRUE(waitFor([&] { return sheet->isVisible(); }));
    expectTidy(sheet);
    saveScreenshot(&v->form(), "Form1-TabSheet3");
}

TEST_F(Layout, TheReceiveAndSendWindowsAreTidyDialogsWithoutACloseBox) {
    for (QWidget* window : {static_cast<QWidget*>(&v->form5()), static_cast<QWidget*>(&v->form6())}) {
        SCOPED_TRACE(window->objectName().toStdString());
        EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
        // Shown before the check so the window's layout has run.
        window->show();
        expectTidy(window);
        saveScreenshot(window, window->objectName().toLatin1().constData());
        // Hidden again so the next window and later tests start from a closed dialog.
        window->hide();
    }
    EXPECT_EQ(v->form5().windowTitle(), u("Прием файла"));
    EXPECT_EQ(v->form6().windowTitle(), u("Передача файла"));
}

} // namespace
} // namespace transfer_ui_test
