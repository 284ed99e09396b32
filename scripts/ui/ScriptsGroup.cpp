/*
 * ScriptsGroup builds the "СКРИПТЫ:" group on a tab of the main window and wires up its buttons.
 * Creating or editing a script opens the TForm3 editor, and building one opens TForm7. Running
 * goes to the ScriptRunner, either with a file picked in OpenDialog2 or from one of the slot rows,
 * and the log button replays the last script's log to the console. The editor and builder arrive
 * later through attach; until then their buttons do nothing. All file choices share the one
 * OpenDialog2, whose initial folder is reset to the start folder before every use.
 */
#include "scripts/ui/ScriptsGroup.h"

#include "scripts/ScriptLogReplay.h"
#include "scripts/ScriptRunner.h"
#include "scripts/Texts.h"
#include "scripts/ui/OKVComScript.h"
#include "scripts/ui/OKVCreateATcommandScriptForm.h"
#include "scripts/ui/WidgetText.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace scripts_ui {
namespace {

// These buttons never take focus, so a click leaves keyboard focus where it was.
QPushButton* speedButton(QWidget* parent, const char* name, const QString& caption, QRect geometry) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// The icon is taken from the parent's style, so the glyphs follow that style's look.
QPushButton* glyphButton(QWidget* parent, const QString& name, QStyle::StandardPixmap glyph, QRect geometry) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setIcon(parent->style()->standardIcon(glyph));
    button->setGeometry(geometry);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A script as the operator named it: the bytes for the protocol header, the path for opening.
scripts::ScriptName scriptName(const QString& name) {
    // Both parts come from the same text: toBytes for the header bytes, and toStdString (UTF-8)
    // for the path.
    return {toBytes(name), std::filesystem::path(name.toStdString())};
}

} // namespace

// The dialog belongs to "Form1", opens existing files only, and has no default extension or
// initial folder until a click sets one.
ScriptsGroup::ScriptsGroup(const terminal::PartContext& context, scripts::ScriptRunner& runner, QWidget* tab,
                           const FileChooser& chooser)
    : OpenDialog2(chooser, {QStringLiteral("Form1"),
                            QStringLiteral("OpenDialog2"),
                            DialogKind::Open,
                            QStringLiteral("Файл скрипта АТ команд|*.ats"),
                            {},
                            {}}),
      context_(context), console_(context.console), runner_(runner) {
    // Building must come first, because connectControls reads the button pointers that
    // buildControls fills in.
    buildControls(tab);
    connectControls();
}

void ScriptsGroup::buildControls(QWidget* sheet) {
    GroupBox3 = named(new QGroupBox(QStringLiteral("СКРИПТЫ:"), sheet), "GroupBox3");
    GroupBox3->setGeometry(0, 112, 340, 173);
    // All coordinates below are relative to the group.
    QWidget* g = GroupBox3;

    GroupBox4 = named(new QGroupBox(QStringLiteral("Создать:"), g), "GroupBox4");
    GroupBox4->setGeometry(4, 14, 214, 44);
    SpeedButton5 = speedButton(GroupBox4, "SpeedButton5", QStringLiteral("В ручную"), {4, 16, 68, 22});
    SpeedButton6 = speedButton(GroupBox4, "SpeedButton6", QStringLiteral("При помощи формы"), {74, 16, 136, 22});
    GroupBox5 = named(new QGroupBox(QStringLiteral("Редактировать"), g), "GroupBox5");
    GroupBox5->setGeometry(222, 14, 114, 44);
    SpeedButton7 = speedButton(GroupBox5, "SpeedButton7", QStringLiteral("В ручную"), {4, 16, 106, 22});

    SpeedButton8 = speedButton(g, "SpeedButton8", QStringLiteral("Выполнить скрипт"), {4, 60, 128, 22});
    BitBtn_Send_Selected_Script =
        named(new QPushButton(QStringLiteral("Выполнить выбранный скрипт"), g), "BitBtn_Send_Selected_Script");
    BitBtn_Send_Selected_Script->setGeometry(134, 60, 202, 22);
    SpeedButton9 =
        speedButton(g, "SpeedButton9", QStringLiteral("Просмотр протокола последнего скрипта"), {4, 84, 332, 22});
    // The slot rows start at y 108 within the group, just under the log button, which ends at 84 +
    // 22 = 106.
    buildSlots(g, 108);
}

// Row i is named with i + 1 and placed at top + 20i, so with top 108 the second row is at 128.
// Each row holds an edit field, an open button and a run button.
void ScriptsGroup::buildSlots(QWidget* group, int top) {
    for (std::size_t i = 0; i < scriptSlots.size(); ++i) {
        const QString n = QString::number(i + 1);
        const int y = top + static_cast<int>(i) * 20;
        ScriptSlot& slot = scriptSlots[i];
        slot.Edit = new QLineEdit(group);
        slot.Edit->setObjectName(QStringLiteral("Edit_Script_") + n);
        slot.Edit->setGeometry(4, y, 280, 18);
        slot.Open = glyphButton(group, QStringLiteral("SpeedButton_Script_%1_Open").arg(n), QStyle::SP_DirOpenIcon,
                                {286, y, 24, 18});
        slot.Run = glyphButton(group, QStringLiteral("SpeedButton_Script_%1_RUN").arg(n), QStyle::SP_MediaPlay,
                               {312, y, 24, 18});
    }
}

void ScriptsGroup::connectControls() {
    connect(SpeedButton5, &QPushButton::clicked, this, &ScriptsGroup::SpeedButton5Click);
    connect(SpeedButton6, &QPushButton::clicked, this, &ScriptsGroup::SpeedButton6Click);
    connect(SpeedButton7, &QPushButton::clicked, this, &ScriptsGroup::SpeedButton7Click);
    connect(SpeedButton8, &QPushButton::clicked, this, &ScriptsGroup::SpeedButton8Click);
    connect(BitBtn_Send_Selected_Script, &QPushButton::clicked, this, &ScriptsGroup::BitBtn_Send_Selected_ScriptClick);
    connect(SpeedButton9, &QPushButton::clicked, this, &ScriptsGroup::SpeedButton9Click);
    for (std::size_t i = 0; i < scriptSlots.size(); ++i) {
        // Each lambda copies its slot index, so a row's buttons act only on that row's edit field.
        connect(scriptSlots[i].Open, &QPushButton::clicked, this, [this, i] { slotOpenClick(i); });
        connect(scriptSlots[i].Run, &QPushButton::clicked, this, [this, i] { slotRunClick(i); });
    }
}

// Either pointer may be null, and the button handlers check before use; the pointers are only
// stored, never deleted here.
void ScriptsGroup::attach(TForm3* editor, TForm7* builder) {
    editor_ = editor;
    builder_ = builder;
}

void ScriptsGroup::SpeedButton5Click() {
    if (editor_)
        editor_->openEmpty(fromUtf8(scripts::texts::CreateScriptTitle));
}

void ScriptsGroup::SpeedButton6Click() {
    if (builder_)
        builder_->OpenScriptBuilder();
}

void ScriptsGroup::SpeedButton7Click() {
    OpenDialog2.setInitialDir(context_.startDirectory.path());
    // The dialog is shown over the main window; a cancel, or an editor not yet attached, leaves
    // everything as it was.
    const std::optional<QString> chosen = OpenDialog2.Execute(&context_.window);
    if (chosen && editor_)
        editor_->openFile(fromUtf8(scripts::texts::EditScriptTitle), *chosen);
}

void ScriptsGroup::SpeedButton8Click() {
    // The start folder, not the executable's: installed for all users the executable sits in a
    // read-only system folder, while the user's scripts (the sample among them) are in the start folder.
    OpenDialog2.setInitialDir(context_.startDirectory.path());
    const std::optional<QString> chosen = OpenDialog2.Execute(&context_.window);
    // A cancelled dialog runs nothing.
    if (chosen)
        runner_.runChosenScript(scriptName(*chosen));
}

void ScriptsGroup::BitBtn_Send_Selected_ScriptClick() {
    // No dialog is shown here; the choice of script is left to runSelectedScript.
    runner_.runSelectedScript();
}

void ScriptsGroup::SpeedButton9Click() {
    // Passes the start folder's path and the console; the last log is shown there.
    scripts::ShowLastScriptLog(context_.startDirectory.path().toStdString(), console_);
}

void ScriptsGroup::slotOpenClick(std::size_t slot) {
    OpenDialog2.setInitialDir(context_.startDirectory.path());
    const std::optional<QString> chosen = OpenDialog2.Execute(&context_.window);
    // The chosen path replaces whatever the slot's field held; the script does not run until that
    // slot's run button is pressed.
    if (chosen)
        scriptSlots.at(slot).Edit->setText(*chosen);
}

void ScriptsGroup::slotRunClick(std::size_t slot) {
    // The field's text is passed as it stands, with no check here, so an empty or hand-edited
    // field reaches StartScriptRun unchanged.
    runner_.StartScriptRun(scriptName(scriptSlots.at(slot).Edit->text()));
}

} // namespace scripts_ui
