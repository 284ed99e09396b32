/*
 * Builds the command list group on the first tab and routes its controls. The check box goes to
 * the auto-load setting. The three list buttons go to the editor and the list loader, and
 * "Послать" sends the combo box's current text. Loaded entries replace the combo box items through
 * showEntries. The editor and quick panel buttons do nothing until attach has supplied those
 * windows.
 */
#include "scripts/ui/CommandListGroup.h"

#include "terminal/ConfirmedListInput.h"

#include "scripts/CommandList.h"
#include "scripts/Texts.h"
#include "scripts/ui/OKVComList.h"
#include "scripts/ui/QwickCommnds.h"
#include "scripts/ui/WidgetText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace scripts_ui {
namespace {

// Makes each of the group's buttons as a named child at a fixed pixel geometry inside the group
// box.
QPushButton* speedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus); // a speed button never takes the keyboard from the terminal
    return button;
}

} // namespace

// connectControls uses the pointers that buildControls sets, so the controls must be built first.
CommandListGroup::CommandListGroup(const terminal::PartContext& context, const FileChooser& chooser, QWidget* tab)
    : OpenDialog1(chooser, {QStringLiteral("Form1"),
                            QStringLiteral("OpenDialog1"),
                            DialogKind::Open,
                            QStringLiteral("Файл списка АТ команд|*.atl"),
                            {},
                            {}}),
      context_(context), console_(context.console), setting_(context.startDirectory.path().toStdString()) {
    buildControls(tab);
    connectControls();
}

void CommandListGroup::buildControls(QWidget* sheet) {
    GroupBox2 = named(new QGroupBox(QStringLiteral("СПИСОК КОМАНД:"), sheet), "GroupBox2");
    GroupBox2->setGeometry(0, 0, 340, 112);
    QWidget* g = GroupBox2;

    CheckBox3 =
        named(new QCheckBox(QStringLiteral("Автоматически загружать список команд при запуске "), g), "CheckBox3");
    // The long caption needs a size smaller than the window's to fit the tab.
    QFont small = CheckBox3->font();
    small.setPixelSize(10);
    CheckBox3->setFont(small);
    CheckBox3->setGeometry(4, 16, 332, 18);

    SpeedButton1 = speedButton(g, "SpeedButton1", QStringLiteral("Создать"), {4, 36, 84, 22});
    SpeedButton2 = speedButton(g, "SpeedButton2", QStringLiteral("Редактировать"), {90, 36, 128, 22});
    SpeedButton3 = speedButton(g, "SpeedButton3", QStringLiteral("Загрузить"), {220, 36, 116, 22});

    ComboBox6 = named(new QComboBox(g), "ComboBox6");
    // Editable, with NoInsert, so a command can be typed and sent without being added to the
    // list's items.
    ComboBox6->setEditable(true);
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    ComboBox6->setGeometry(4, 62, 252, 22);
    setShownText(ComboBox6, fromUtf8(scripts::texts::ListPrompt));
    SpeedButton4 = speedButton(g, "SpeedButton4", QStringLiteral("Послать"), {258, 62, 78, 22});

    SpeedButton24 = speedButton(g, "SpeedButton24", QStringLiteral("Панель быстрых команд"), {4, 88, 332, 20});
}

void CommandListGroup::connectControls() {
    connect(CheckBox3, &QCheckBox::toggled, this, &CommandListGroup::CheckBox3Click);
    connect(SpeedButton1, &QPushButton::clicked, this, &CommandListGroup::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &CommandListGroup::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &CommandListGroup::SpeedButton3Click);
    // SendListCommand takes ComboBox6's current text, so a typed command goes out the same way as
    // a chosen one.
    connect(SpeedButton4, &QPushButton::clicked, this, &CommandListGroup::SendListCommand);
    connect(SpeedButton24, &QPushButton::clicked, this, &CommandListGroup::SpeedButton24Click);
    // A choice hands the keyboard back to the terminal at once; a typed command only once it is
    // confirmed (Enter or leaving the list), so the rest of what is typed stays in the list.
    new terminal::ConfirmedListInput(
        ComboBox6, [this](const QString&) { terminal::focusTerminal(context_.window); },
        fromUtf8(scripts::texts::ListPrompt));
}

void CommandListGroup::attach(TForm2* editor, TForm8* quickPanel) {
    editor_ = editor;
    quickPanel_ = quickPanel;
}

void CommandListGroup::showEntries(const std::vector<std::string>& entries) {
    replaceEntries(ComboBox6, fromByteLines(entries));
}

void CommandListGroup::LoadStartupCommandList() {
    std::vector<std::string> entries;
    terminal::MessageSink& messages = context_.console;
    // Entries are shown only when the setting reports a loaded list; the lambda lets the setting
    // tick CheckBox3.
    if (setting_.LoadStartupCommandList(
            entries, [this] { CheckBox3->setChecked(true); }, messages))
        showEntries(entries);
}

void CommandListGroup::CheckBox3Click(bool ticked) {
    terminal::MessageSink& messages = context_.console;
    // When the setting calls the lambda, it opens OpenDialog1 at the start directory and turns a
    // cancel into nullopt.
    setting_.CheckBox3Click(
        ticked,
        [this]() -> std::optional<std::filesystem::path> {
            OpenDialog1.setInitialDir(context_.startDirectory.path());
            const std::optional<QString> chosen = OpenDialog1.Execute(&context_.window);
            if (!chosen)
                return std::nullopt;
            // QString::toStdString yields UTF-8 bytes, which the path takes as its native narrow
            // string.
            return std::filesystem::path(chosen->toStdString());
        },
        messages);
}

void CommandListGroup::SpeedButton1Click() {
    if (editor_)
        editor_->openEmpty(fromUtf8(scripts::texts::CreateListTitle));
}

void CommandListGroup::SpeedButton2Click() {
    OpenDialog1.setInitialDir(context_.startDirectory.path());
    const std::optional<QString> chosen = OpenDialog1.Execute(&context_.window);
    // A cancelled dialog, or no editor attached yet, leaves the editor closed.
    if (chosen && editor_)
        editor_->openFile(fromUtf8(scripts::texts::EditListTitle), *chosen);
}

void CommandListGroup::SpeedButton3Click() {
    // Unlike SpeedButton2Click and the check box's chooser, this does not set the dialog's initial
    // directory.
    const std::optional<QString> chosen = OpenDialog1.Execute(&context_.window);
    if (!chosen)
        return;
    std::vector<std::string> entries;
    terminal::MessageSink& messages = context_.console;
    // When loading fails, the combo box keeps its previous items.
    if (scripts::loadCommandListInto(chosen->toStdString(), entries, messages))
        showEntries(entries);
}

void CommandListGroup::SendListCommand() {
    // Sends whatever the box shows, chosen or typed, through the shared SendListCommand on the
    // console.
    scripts::SendListCommand(console_, toBytes(ComboBox6->currentText()));
}

void CommandListGroup::SpeedButton24Click() {
    if (quickPanel_)
        quickPanel_->showPanel();
}

} // namespace scripts_ui
