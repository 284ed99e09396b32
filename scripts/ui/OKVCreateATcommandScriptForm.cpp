/*
 * TForm7 lays out a fixed-size form of editable combo boxes and text areas, and drives a
 * ScriptBuilder through them. OpenScriptBuilder resets every field and fills the mode list. A
 * change of the mode box loads that mode's commands, and a change of the command box loads the
 * command's record into the description and the value boxes. "Добавить в скрипт" composes a line
 * from the shown values and appends it to the script text, which SpeedButton2 saves. The builder
 * reports through messages_ and works on byte strings, so each exchange converts between widget
 * text and bytes.
 */
#include "scripts/ui/OKVCreateATcommandScriptForm.h"

#include "scripts/EditorFiles.h"
#include "scripts/Texts.h"
#include "scripts/ui/WidgetText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace scripts_ui {
namespace {

// The layout is absolute: every full-width control spans FieldWidth = 480 - 2*8 = 464 pixels
// between equal margins, and the form is fixed at 480 by 594.
constexpr int Width = 480;
constexpr int Margin = 8;
constexpr int FieldWidth = Width - 2 * Margin;

// Component names given to the value boxes in order: valueBoxes[k] is named ValueBoxNames[k].
const char* const ValueBoxNames[scripts::ValueBoxCount] = {"ComboBox3", "ComboBox4", "ComboBox5", "ComboBox6",
                                                           "ComboBox7"};

QString promptText(std::string_view utf8) {
    return fromUtf8(utf8);
}

} // namespace

// The dialog has no parent. The save dialog starts with no initial folder; SpeedButton2Click sets
// it to the start folder before each use.
TForm7::TForm7(const terminal::PartContext& context, const FileChooser& chooser)
    : QDialog(nullptr), SaveDialog1(chooser, {QStringLiteral("Form7"),
                                              QStringLiteral("SaveDialog1"),
                                              DialogKind::Save,
                                              QStringLiteral("Файл скрипта AT соманд|*.ats"),
                                              QStringLiteral("ats"),
                                              {}}),
      context_(context), messages_(context.boxes, this), builder_(context.startDirectory.path().toStdString()) {
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Создание скрипта AT команд при помощи формы"));
    setFont(context.window.font());
    buildControls();
    // editTextChanged fires on every change of the edit text, typed or picked, so each keystroke
    // in ComboBox1 or ComboBox2 reloads what depends on it.
    connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm7::LoadModeCommands);
    connect(ComboBox2, &QComboBox::editTextChanged, this, &TForm7::LoadCommandRecord);
    connect(SpeedButton1, &QPushButton::clicked, this, &TForm7::ComposeScriptLine);
    connect(SpeedButton2, &QPushButton::clicked, this, &TForm7::SpeedButton2Click);
}

// With labelWidth 0 the label gets its own 18-pixel row and the full-width box sits under it at y
// + 18. Otherwise label and box share one 24-pixel row, with the box starting labelWidth pixels to
// the right. For example, with labelWidth 96 the box spans x 104 to 472.
QComboBox* TForm7::addBox(const char* name, const QString& label, const QString& prompt, int y, int labelWidth) {
    auto* caption = new QLabel(label, this);
    auto* box = named(new QComboBox(this), name);
    box->setEditable(true);
    // NoInsert keeps typed text out of the list, so the entries stay exactly what replaceEntries
    // put there.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setEditText(prompt);
    if (labelWidth == 0) {
        caption->setGeometry(Margin, y, FieldWidth, 18);
        box->setGeometry(Margin, y + 18, FieldWidth, 24);
    } else {
        caption->setGeometry(Margin, y, labelWidth, 24);
        box->setGeometry(Margin + labelWidth, y, FieldWidth - labelWidth, 24);
    }
    caption->setBuddy(box);
    return box;
}

void TForm7::buildControls() {
    ComboBox1 = addBox("ComboBox1", QStringLiteral("Режим работы модема:"),
                       QStringLiteral("Выбирете режим работы модема"), 6, 0);
    ComboBox2 = addBox("ComboBox2", QStringLiteral("Команда:"), QStringLiteral("Выбирете команду"), 52, 0);

    auto* describe = new QLabel(QStringLiteral("Описание команды:"), this);
    describe->setGeometry(Margin, 98, FieldWidth, 18);
    Memo1 = named(new QPlainTextEdit(this), "Memo1");
    Memo1->setGeometry(Margin, 116, FieldWidth, 96);
    Memo1->setReadOnly(true);

    // Value box k is placed at y = 220 + 28k, with a 96-pixel label to its left.
    for (int k = 0; k < scripts::ValueBoxCount; ++k) {
        valueBoxes[static_cast<std::size_t>(k)] = addBox(ValueBoxNames[k], QStringLiteral("Парамерт%1:").arg(k + 1),
                                                         QStringLiteral("Выбирете значение"), 220 + 28 * k, 96);
    }

    SpeedButton1 = named(new QPushButton(QStringLiteral("Добавить в скрипт"), this), "SpeedButton1");
    SpeedButton1->setGeometry(Margin, 362, 200, 26);
    SpeedButton1->setFocusPolicy(Qt::NoFocus);
    // The add button stays hidden until a command is picked: LoadCommandRecord shows it and
    // OpenScriptBuilder hides it again.
    SpeedButton1->hide();

    auto* script = new QLabel(QStringLiteral("Создаваемый скрипт AT команд:"), this);
    script->setGeometry(Margin, 394, FieldWidth, 18);
    Memo2 = named(new QPlainTextEdit(this), "Memo2");
    Memo2->setGeometry(Margin, 412, FieldWidth, 140);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);

    SpeedButton2 = named(new QPushButton(QStringLiteral("Сохранить в файл"), this), "SpeedButton2");
    SpeedButton2->setGeometry(Margin, 560, 200, 26);
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    setFixedSize(Width, 594);
}

// The clearing runs before the mode list loads, so a reopened builder shows no earlier mode,
// command, values or script. The value boxes stay disabled until a command record enables them.
void TForm7::OpenScriptBuilder() {
    emptyBox(ComboBox1);
    Memo1->clear();
    emptyBox(ComboBox2);
    SpeedButton1->hide();
    for (QComboBox* box : valueBoxes) {
        setShownText(box, promptText(scripts::texts::ParameterPrompt));
        box->setEnabled(false);
    }
    Memo2->clear();
    replaceEntries(ComboBox1, fromByteLines(builder_.loadModeList(messages_)));
    setShownText(ComboBox1, promptText(scripts::texts::ModePrompt));
    // Application modality blocks the other windows, but show() returns at once, so the caller is
    // not held up.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TForm7::LoadModeCommands() {
    Memo1->clear();
    emptyBox(ComboBox2);
    const std::vector<std::string> names = builder_.LoadModeCommands(ComboBox1->currentText().toStdString(), messages_);
    // Names found before a failure stay listed.
    replaceEntries(ComboBox2, fromByteLines(names));
    setShownText(ComboBox2, promptText(scripts::texts::CommandPrompt));
}

// The button is shown before the record loads, so it appears whatever the load reports. Every
// value box is emptied and reset to its prompt before the new entries go in.
void TForm7::LoadCommandRecord() {
    SpeedButton1->show();
    Memo1->clear();
    for (QComboBox* box : valueBoxes) {
        emptyBox(box);
        setShownText(box, promptText(scripts::texts::ValuePrompt));
    }
    applyRecord(builder_.LoadCommandRecord(toBytes(ComboBox2->currentText()), messages_));
}

void TForm7::applyRecord(const scripts::ParsedCommand& record) {
    // With no count in the record, the boxes keep their enabled state. With a count, the boxes
    // below it are enabled and the rest disabled; for example, 2 enables boxes 0 and 1 only.
    if (record.enabledValueBoxes) {
        for (int k = 0; k < scripts::ValueBoxCount; ++k)
            valueBoxes[static_cast<std::size_t>(k)]->setEnabled(k < *record.enabledValueBoxes);
    }
    for (std::size_t k = 0; k < valueBoxes.size(); ++k)
        replaceEntries(valueBoxes[k], fromByteLines(record.values[k]));
    for (const std::string& line : record.description)
        Memo1->appendPlainText(fromBytes(line));
    // Moves the caret back to the top so that a long description shows from its first line.
    Memo1->moveCursor(QTextCursor::Start);
}

// The line is built from what each value box shows, typed or picked, plus the current mode text.
// When the builder returns nothing, the script is left unchanged.
void TForm7::ComposeScriptLine() {
    scripts::ShownValues shown;
    for (std::size_t k = 0; k < valueBoxes.size(); ++k)
        shown[k] = toBytes(valueBoxes[k]->currentText());
    const std::optional<std::string> line =
        builder_.ComposeScriptLine(shown, ComboBox1->currentText().toStdString(), messages_);
    if (line)
        Memo2->appendPlainText(fromBytes(*line));
}

// A cancelled dialog saves nothing; saveBuilderScript gets the whole script text and reports
// through messages_.
void TForm7::SpeedButton2Click() {
    SaveDialog1.setInitialDir(context_.startDirectory.path());
    const std::optional<QString> chosen = SaveDialog1.Execute(this);
    if (!chosen)
        return;
    scripts::saveBuilderScript(chosen->toStdString(), toBytes(memoText(Memo2)), messages_);
}

} // namespace scripts_ui
