/*
 * Checks the geometry of the program's windows: each control lies inside its parent, overlaps no
 * sibling and is wide enough for its caption, and every text fits. expectTidy walks the shown
 * children and recurses into group boxes, using captionRoom as the width each caption needs.
 * expectFits hands a window to vz_test::misfits, with editableBoxRoom as an extra rule for
 * editable combo boxes. InstalledBuilderData copies the real builder data files into the test
 * directory so the builder's boxes can be stepped through every mode, command and value. Setting
 * VZ_SCREENSHOTS saves a picture of each window checked.
 */
#include "tests/support/Child.h"
#include "tests/support/WholeVantel.h"

#include "scripts/ui/EditorForm.h"
#include "scripts/ui/OKVCreateATcommandScriptForm.h"
#include "tests/support/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <iterator>

namespace scripts_ui_test {

using namespace test_support;
namespace {

// The room a caption needs in its control.
int captionRoom(const QWidget* widget) {
    // Measured in the widget's own font, since controls may not use the application font.
    const QFontMetrics metrics(widget->font());
    // Tested before QAbstractButton because a QCheckBox is one; the indicator plus 6 px is added,
    // so a 40 px caption with a 13 px indicator needs 59 px.
    if (auto* check = qobject_cast<const QCheckBox*>(widget))
        return metrics.horizontalAdvance(check->text().trimmed()) +
               widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    // A button with no caption needs no room; otherwise the text plus an 8 px margin.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().trimmed().isEmpty() ? 0 : metrics.horizontalAdvance(button->text().trimmed()) + 8;
    // Only read-only fields are measured; editable ones scroll their text.
    if (auto* field = qobject_cast<const QLineEdit*>(widget); field && field->isReadOnly())
        return metrics.horizontalAdvance(field->text()) + 8;
    // Labels get no margin: the text alone must fit.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return metrics.horizontalAdvance(label->text());
    // The group box title plus 12 px for the frame around it.
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return metrics.horizontalAdvance(group->title()) + 12;
    // Any other widget is not measured and always passes the width check.
    return 0;
}

// Every control of `container` (and of the group boxes in it) lies inside its parent, overlaps
// no sibling and has room for its caption.
void expectTidy(const QWidget* container) {
    std::vector<const QWidget*> shown;
    for (const QObject* object : container->children()) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        // Non-widget children, hidden controls and top-level windows parented here are left out of
        // every check.
        if (widget == nullptr || widget->isHidden() || widget->isWindow())
            continue;
        shown.push_back(widget);
        const QString name = widget->objectName() + " in " + container->objectName();
        // geometry() is relative to the parent and rect() starts at the origin, so both are in the
        // container's coordinates.
        EXPECT_TRUE(container->rect().contains(widget->geometry())) << name.toStdString();
        EXPECT_LE(captionRoom(widget), widget->width()) << name.toStdString();
        // Only group boxes are entered; their children are compared with each other, not with this
        // level.
        if (qobject_cast<const QGroupBox*>(widget))
            expectTidy(widget);
    }
    // Every pair of shown siblings is compared once, j starting after i.
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
}

void saveScreenshot(QWidget* window, const char* name) {
    // Set VZ_SCREENSHOTS to a folder to look at the windows.
    const QString folder = qEnvironmentVariable("VZ_SCREENSHOTS");
    // An unset or empty variable saves nothing.
    if (!folder.isEmpty())
        window->grab().save(folder + "/" + name + ".png");
}

class Layout : public VantelTest {};

TEST_F(Layout, TheFirstTabIsTidyWithinItsArea) {
    form().show();
    // Waits until the tab is actually visible, so its geometry has been laid out.
    ASSERT_TRUE(waitFor([&] { return test_support::child<QWidget>(form(), "TabSheet1")->isVisible(); }));
    QWidget* sheet = test_support::child<QWidget>(form(), "TabSheet1");
    // The first tab must stay within 290 px of height.
    EXPECT_LE(sheet->height(), 290);
    expectTidy(sheet);
    saveScreenshot(&form(), "Form1");
}

TEST_F(Layout, TheWindowsAreTidy) {
    auto& windows = app->windows();
    QWidget* builder = windows.Form7.get();
    // Hidden by default, so expectTidy would skip it; shown so its place is checked as well.
    builder->findChild<QWidget*>("SpeedButton1")->show(); // shown once a command is chosen
    const std::pair<QWidget*, const char*> all[] = {{windows.Form2.get(), "Form2"},
                                                    {windows.Form3.get(), "Form3"},
                                                    {builder, "Form7"},
                                                    {windows.Form8.get(), "Form8"}};
    for (const auto& [window, name] : all) {
        SCOPED_TRACE(name);
        window->show();
        expectTidy(window);
        saveScreenshot(window, name);
        window->hide();
    }
}

// Editable boxes show their text in a field that scrolls; a prompt or a chosen value must
// still be seen whole.
std::optional<vz_test::TextRoom> editableBoxRoom(const QWidget* widget) {
    auto* box = qobject_cast<const QComboBox*>(widget);
    // Anything not an editable combo box with text gets no extra rule.
    if (box == nullptr || !box->isEditable() || box->currentText().isEmpty())
        return std::nullopt;
    const QLineEdit* field = box->lineEdit();
    const QFontMetrics metrics(field->font());
    const QMargins margins = field->textMargins();
    // Usable width is the field width less 4 px and the text margins: a 100 px field with 2 px
    // margins on each side leaves 92 px.
    return vz_test::TextRoom{box->currentText(), metrics.horizontalAdvance(box->currentText()),
                             field->width() - 4 - margins.left() - margins.right(), metrics.height(), field->height()};
}

void expectFits(const QWidget* window, const std::string& when) {
    const std::vector<vz_test::Misfit> misfits = vz_test::misfits(window, editableBoxRoom);
    EXPECT_TRUE(misfits.empty()) << when << ":\n" << vz_test::describe(misfits);
}

// The builder's files as installed (kept in UTF-8 in the source tree).
class InstalledBuilderData : public VantelTest {
  public:
    void prepare() override {
        for (const char* name :
             {"ScriptMode.amd", "COMconf.atc", "DINconf.atc", "STATconf.atc", "SMSconf.atc", "INETconf.atc"}) {
            // Read in binary so the bytes are not changed on the way in.
            std::ifstream in(std::string(VZ_SOURCE_DIR) + "/data/vantel/Config/ATScript/" + name, std::ios::binary);
            const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            // A missing or empty data file yields an empty string and stops the setup here.
            ASSERT_FALSE(utf8.empty()) << name;
            // Stored under Config/ATScript in the test directory, in the encoding cp() gives the
            // UTF-8 source text.
            write(QStringLiteral("Config/ATScript/") + name, cp(utf8.c_str()));
        }
    }
};

TEST_F(InstalledBuilderData, EveryTextOfTheBuilderFitsThroughEveryModeCommandAndValue) {
    QTest::mouseClick(child<QPushButton>(&form(), "SpeedButton6"), Qt::LeftButton);
    auto* builder = static_cast<scripts_ui::TForm7*>(app->windows().Form7.get());
    ASSERT_TRUE(builder->isVisible());
    // Any box while opening means a data file was rejected; the first box's text is shown.
    ASSERT_TRUE(boxes.boxes.empty()) << boxes.boxes[0].text.toStdString();
    expectFits(builder, "opened");
    QComboBox* modes = builder->ComboBox1;
    // Exactly five modes are expected from the installed files.
    ASSERT_EQ(modes->count(), 5);
    int commandsSeen = 0;
    for (int m = 0; m < modes->count(); ++m) {
        modes->setCurrentIndex(m);
        expectFits(builder, "mode " + modes->currentText().toStdString());
        // Read after the mode is set, so its count is the command list for that mode.
        QComboBox* commands = builder->ComboBox2;
        for (int c = 0; c < commands->count(); ++c) {
            commands->setCurrentIndex(c);
            ++commandsSeen;
            const std::string when = "command " + commands->currentText().toStdString();
            expectFits(builder, when);
            // Every value each box offers, in turn.
            for (QComboBox* values : builder->valueBoxes)
                for (int v = 0; v < values->count(); ++v) {
                    // Each value box is stepped through all its entries; earlier boxes stay at
                    // their last entry while later ones are stepped.
                    values->setCurrentIndex(v);
                    expectFits(builder, when + ", value " + values->currentText().toStdString());
                }
        }
    }
    // Guards against the loops passing with too few commands to test anything.
    EXPECT_GT(commandsSeen, 10);
    EXPECT_TRUE(boxes.boxes.empty()) << "the installed files are well formed";
}

TEST_F(Layout, EveryTextOfTheEditorsAndThePanelFits) {
    auto& windows = app->windows();
    for (QWidget* window : {windows.Form2.get(), windows.Form3.get(), windows.Form8.get()}) {
        window->show();
        expectFits(window, window->objectName().toStdString());
        window->hide();
    }
    form().show();
    ASSERT_TRUE(waitFor([&] { return test_support::child<QWidget>(form(), "TabSheet1")->isVisible(); }));
    // Only these two group boxes of the main form are checked for fit.
    for (const char* group : {"GroupBox2", "GroupBox3"})
        expectFits(child<QWidget>(&form(), group), group);
}

} // namespace
} // namespace scripts_ui_test
