#include "ScriptsFixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

namespace scripts_ui_test {
namespace {

// The room a caption needs in its control.
int captionRoom(const QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    if (auto* check = qobject_cast<const QCheckBox*>(widget))
        return metrics.horizontalAdvance(check->text().trimmed()) +
               widget->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6;
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().trimmed().isEmpty() ? 0
                                                  : metrics.horizontalAdvance(button->text().trimmed()) + 8;
    if (auto* field = qobject_cast<const QLineEdit*>(widget); field && field->isReadOnly())
        return metrics.horizontalAdvance(field->text()) + 8;
    if (auto* label = qobject_cast<const QLabel*>(widget)) return metrics.horizontalAdvance(label->text());
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return metrics.horizontalAdvance(group->title()) + 12;
    return 0;
}

// Every control of `container` (and of the group boxes in it) lies inside its parent, overlaps
// no sibling and has room for its caption.
void expectTidy(const QWidget* container) {
    std::vector<const QWidget*> shown;
    for (const QObject* object : container->children()) {
        const auto* widget = qobject_cast<const QWidget*>(object);
        if (widget == nullptr || widget->isHidden() || widget->isWindow()) continue;
        shown.push_back(widget);
        const QString name = widget->objectName() + " in " + container->objectName();
        EXPECT_TRUE(container->rect().contains(widget->geometry())) << name.toStdString();
        EXPECT_LE(captionRoom(widget), widget->width()) << name.toStdString();
        if (qobject_cast<const QGroupBox*>(widget)) expectTidy(widget);
    }
    for (std::size_t i = 0; i < shown.size(); ++i)
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                << shown[i]->objectName().toStdString() << " and " << shown[j]->objectName().toStdString();
}

void saveScreenshot(QWidget* window, const char* name) {
    // Set VZ_SCREENSHOTS to a folder to look at the windows.
    const QString folder = qEnvironmentVariable("VZ_SCREENSHOTS");
    if (!folder.isEmpty()) window->grab().save(folder + "/" + name + ".png");
}

class Layout : public ScriptsFixture {};

TEST_F(Layout, TheFirstTabIsTidyWithinItsArea) {
    form().show();
    ASSERT_TRUE(waitFor([&] { return form().TabSheet1->isVisible(); }));
    QWidget* sheet = form().TabSheet1;
    EXPECT_LE(sheet->height(), 290);
    expectTidy(sheet);
    saveScreenshot(&form(), "Form1");
}

TEST_F(Layout, TheWindowsAreTidy) {
    auto& windows = app->windows();
    QWidget* builder = windows.Form7.get();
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

} // namespace
} // namespace scripts_ui_test
