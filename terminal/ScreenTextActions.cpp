/*
 * Carries out the user's actions on the screen's text: copying, pasting to the modem, finding and
 * saving to a file. The constructor builds a context menu on the surface and a find bar, which
 * sits above the terminal box as its sibling. The menu items, the keys passed in through handleKey
 * and the find bar's own keys all end in the same public slots. Finding keeps one ScreenFind and
 * the current match, and hands both to the surface, which paints the highlights. Saving asks a
 * replaceable chooser for a path and an encoding, then writes the output of scrollbackFile.
 */
#include "terminal/ScreenTextActions.h"

#include "platform/MessageBoxes.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/PartContext.h"
#include "terminal/TerminalBox.h"
#include "terminal/TerminalSurface.h"

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace terminal {

using G = ScreenGeometry;

namespace {

// The caption of every message box these actions show.
const QString Caption = QStringLiteral("Vantel");

// The file types of the save dialog, in the order of the choices they stand for.
const ScreenSaveChoice FileTypes[] = {
    {{}, FileEncoding::Utf8, false},
    {{}, FileEncoding::Cp1251, false},
    {{}, FileEncoding::Utf8, true},
    {{}, FileEncoding::Cp1251, true},
};

// These names must stay in the order of FileTypes, because chooseWithSaveDialog turns the index of
// the chosen name into an entry of that table.
QStringList fileTypeNames() {
    return {QStringLiteral("Текст UTF-8 (*.txt)"), QStringLiteral("Текст Windows-1251 (*.txt)"),
            QStringLiteral("Текст UTF-8 со временем строк (*.txt)"),
            QStringLiteral("Текст Windows-1251 со временем строк (*.txt)")};
}

// Builds the list of missing characters for the paste warning, each with its code in hex padded to
// four digits. For example, 0xE9 gives "U+00E9" and 0x263A gives "U+263A".
QString named(const std::vector<char32_t>& characters) {
    QStringList names;
    for (char32_t c : characters)
        names << QStringLiteral("«%1» (U+%2)")
                     .arg(QString::fromUcs4(&c, 1),
                          QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, u'0'));
    return names.join(QStringLiteral(", "));
}

} // namespace

// The default suffix adds ".txt" when the user types a name without one. Cancelling, or accepting
// without a file, gives no choice.
std::optional<ScreenSaveChoice> chooseWithSaveDialog(QWidget* parent, const ScreenSaveRequest& request) {
    QFileDialog dialog(parent, QStringLiteral("Сохранить экран в файл"), request.initialPath);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 for a filter that is not in the list, and the clamp turns that into the
    // first type, UTF-8 without times.
    const qsizetype type = std::max<qsizetype>(request.filters.indexOf(dialog.selectedNameFilter()), 0);
    ScreenSaveChoice choice = FileTypes[type];
    choice.path = dialog.selectedFiles().front();
    return choice;
}

// Both this object and the menu are parented to the form, so they go when the form goes. The
// surface and the box are held by reference and are not owned.
ScreenTextActions::ScreenTextActions(TForm1& form, TerminalSurface& surface, TerminalBox& box,
                                     platform::MessageBoxes& boxes, std::function<QDateTime()> now, QString saveFolder)
    : QObject(&form), form_(form), surface_(surface), box_(box), boxes_(boxes), now_(std::move(now)),
      saveFolder_(std::move(saveFolder)) {
    setObjectName(QStringLiteral("ScreenText"));
    menu_ = new QMenu(&form);
    menu_->setObjectName(QStringLiteral("ScreenMenu"));
    // The keys are only shown: they are taken in handleKey, never as shortcuts over the controls.
    auto add = [this](const char* name, const QString& caption, void (ScreenTextActions::*slot)()) {
        QAction* action = menu_->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The copy action is kept so that it can be greyed out each time the menu opens with nothing
    // selected.
    QAction* copyAction = add("CopyText", QStringLiteral("Копировать\tCtrl+Ins"), &ScreenTextActions::copy);
    add("CopyAllText", QStringLiteral("Копировать всё"), &ScreenTextActions::copyAll);
    add("SelectAllText", QStringLiteral("Выделить всё"), &ScreenTextActions::selectAll);
    add("PasteText", QStringLiteral("Вставить\tShift+Ins"), &ScreenTextActions::paste);
    menu_->addSeparator();
    add("FindText", QStringLiteral("Найти…\tF3"), &ScreenTextActions::openFind);
    add("SaveText", QStringLiteral("Сохранить в файл…"), &ScreenTextActions::save);
    connect(menu_, &QMenu::aboutToShow, this,
            [this, copyAction] { copyAction->setEnabled(!surface_.selectedRange().empty()); });

    // With the custom policy the surface only reports the click position in its own coordinates.
    // The lambda maps that position to global coordinates for the popup.
    surface_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&surface_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(surface_.mapToGlobal(at)); });
    surface_.onMiddleClick = [this] { paste(); };
    buildFindBar(box);
}

void ScreenTextActions::buildFindBar(TerminalBox& box) {
    // Above the screen, in room the box gives up while the bar is open: no line is hidden.
    findBar_ = new QWidget(box.parentWidget());
    findBar_->setObjectName(QStringLiteral("FindBar"));
    findBar_->setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(findBar_);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(3);
    layout->addWidget(new QLabel(QStringLiteral("Найти:"), findBar_));
    findEdit_ = new QLineEdit(findBar_);
    findEdit_->setObjectName(QStringLiteral("FindEdit"));
    layout->addWidget(findEdit_, 1);
    auto button = [&](const char* name, const QString& caption, const QString& tip) {
        auto* b = new QPushButton(caption, findBar_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(tip);
        // Without focus the buttons leave the keyboard in the edit, so typing and Enter keep
        // working after a click.
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedWidth(24);
        layout->addWidget(b);
        return b;
    };
    connect(button("FindPrevious", QStringLiteral("▲"), QStringLiteral("Предыдущее (Shift+F3)")), &QPushButton::clicked,
            this, [this] { findNext(false); });
    connect(button("FindNext", QStringLiteral("▼"), QStringLiteral("Следующее (F3)")), &QPushButton::clicked, this,
            [this] { findNext(true); });
    findStatus_ = new QLabel(findBar_);
    findStatus_->setObjectName(QStringLiteral("FindStatus"));
    findStatus_->setFixedWidth(72);
    layout->addWidget(findStatus_);
    connect(button("FindClose", QStringLiteral("×"), QStringLiteral("Закрыть (Esc)")), &QPushButton::clicked, this,
            &ScreenTextActions::closeFind);
    findBar_->hide();
    // Every edit restarts the search from the top of the screen.
    connect(findEdit_, &QLineEdit::textChanged, this, [this] { findFromStart(); });
    findEdit_->installEventFilter(this);
}

bool ScreenTextActions::handleKey(QKeyEvent* event) {
    // The keypad flag is masked out, so Insert on the numeric keypad acts like the other Insert
    // key.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier)
        copy();
    else if (event->key() == Qt::Key_Insert && modifiers == Qt::ShiftModifier)
        paste();
    else if (event->key() == Qt::Key_F3 && (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier))
        findNext(modifiers == Qt::NoModifier); // opens the bar when it is closed
    else
        return false;
    return true;
}

// Only key presses in the find edit are taken. Enter and F3 search backward whenever Shift is
// among the modifiers. Every other key returns false, so the edit still gets it.
bool ScreenTextActions::eventFilter(QObject* watched, QEvent* event) {
    if (watched != findEdit_ || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
    switch (key->key()) {
    case Qt::Key_Escape:
        closeFind();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F3:
        findNext(!shift);
        return true;
    default:
        return false;
    }
}

void ScreenTextActions::copy() {
    const CellRange range = surface_.selectedRange();
    if (!range.empty())
        QGuiApplication::clipboard()->setText(rangeText(form_.screen(), range));
}

void ScreenTextActions::copyAll() {
    QString text = rangeText(form_.screen(), wholeScreen(form_.screen()));
    // rangeText ends each screen line in '\n', so the trailing ends are cut and the clipboard does
    // not end in blank lines.
    while (text.endsWith(u'\n'))
        text.chop(1);
    QGuiApplication::clipboard()->setText(text);
}

void ScreenTextActions::selectAll() {
    surface_.selection().selectAll(form_.screen());
    // The surface is repainted to show the new selection.
    surface_.update();
}

// The checks run in order: characters missing from the code page block the whole paste with a
// warning, empty text sends nothing, text of more than one line needs a Yes, and a closed port is
// only reported. Only then are the bytes written.
void ScreenTextActions::paste() {
    const TypedText typed = typedText(QGuiApplication::clipboard()->text());
    if (!typed.missing.empty()) {
        boxes_.show(
            &form_, Caption,
            QStringLiteral("Текст не отправлен: в кодировке Windows-1251 нет символов\n%1").arg(named(typed.missing)),
            platform::BoxIcon::Warning);
        return;
    }
    if (typed.bytes.empty())
        return;
    if (typed.lines > 1 &&
        boxes_.show(&form_, Caption,
                    QStringLiteral("Отправить модему текст из нескольких строк?\nСтрок: %1").arg(typed.lines),
                    platform::BoxIcon::Question, platform::BoxButtons::YesNo) != platform::BoxAnswer::Yes)
        return;
    if (!form_.session().isOpen()) {
        form_.showMessage(QStringLiteral("Порт не открыт"));
        return;
    }
    // One write for the whole text; a refusal while another part holds the port is told there.
    if (!form_.WritePort(reinterpret_cast<const std::uint8_t*>(typed.bytes.data()), typed.bytes.size()) &&
        !form_.session().connection().owner())
        form_.showMessage(QStringLiteral("Oшибка записи в порт"));
}

// The box loses the bar's height at its top and the bar fills that strip. For example, a box at y
// 0 and 400 high, with a bar 26 high, ends at y 26 and 374 high. The geometry changes only when
// the bar was hidden, so a second open does not shrink the box again.
void ScreenTextActions::openFind() {
    if (!findBar_->isVisible()) {
        const QRect place = box_.geometry();
        const int height = findBar_->sizeHint().height();
        findBar_->setGeometry(place.x(), place.y(), place.width(), height);
        box_.setGeometry(place.adjusted(0, height, 0, 0));
        findBar_->show();
    }
    findBar_->raise();
    findEdit_->setFocus(Qt::ShortcutFocusReason);
    findEdit_->selectAll();
    // Handing over the finder makes the surface draw the matches and mark the current one.
    surface_.showMatches(&find_, current_);
}

void ScreenTextActions::closeFind() {
    if (findBar_->isVisible())
        box_.setGeometry(box_.geometry().adjusted(0, -findBar_->height(), 0, 0));
    findBar_->hide();
    current_.reset();
    // Null turns the highlights off.
    surface_.showMatches(nullptr, std::nullopt);
    // The keys are the modem's again.
    form_.clearActiveControl();
}

void ScreenTextActions::findFromStart() {
    current_.reset();
    // setText fails when the text holds a character the code page lacks. The finder then finds
    // nothing, and the surface is still told, so old highlights clear.
    if (!find_.setText(findEdit_->text())) {
        findStatus_->setText(QStringLiteral("Не найдено")); // no such character can be on the screen
        surface_.showMatches(&find_, current_);
        return;
    }
    if (find_.empty()) {
        findStatus_->clear();
        surface_.showMatches(&find_, current_);
        return;
    }
    showFound(find_.next(form_.screen(), std::nullopt, true), true);
}

void ScreenTextActions::findNext(bool forward) {
    // When the bar is closed, F3 only opens it and does not search yet.
    if (!findBar_->isVisible())
        return openFind();
    if (find_.empty())
        return;
    // With no current match, next starts from the start going forward or from the end going back.
    showFound(find_.next(form_.screen(), current_, forward), forward);
}

void ScreenTextActions::showFound(const std::optional<ScreenFind::Found>& found, bool forward) {
    if (!found) {
        current_.reset();
        findStatus_->setText(QStringLiteral("Не найдено"));
        surface_.showMatches(&find_, current_);
        return;
    }
    current_ = found->match;
    // The status stays blank unless the search went round an end of the screen. It then says
    // whether it restarted from the start or from the end.
    findStatus_->setText(!found->wrapped ? QString()
                         : forward       ? QStringLiteral("С начала")
                                         : QStringLiteral("С конца"));
    box_.ensureVisible(found->match.line * G::LineHeight + G::LineHeight / 2, 2 * G::LineHeight);
    surface_.showMatches(&find_, current_);
}

void ScreenTextActions::save() {
    ScreenSaveRequest request;
    // The suggested name joins the save folder with the injected clock's time, so the same clock
    // gives the same name.
    request.initialPath =
        saveFolder_ + QStringLiteral("/Экран ") + now_().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")) + ".txt";
    request.filters = fileTypeNames();
    // chooseSaveFile is a public member and can be replaced; by default it is the modal dialog.
    const std::optional<ScreenSaveChoice> choice = chooseSaveFile(&form_, request);
    if (!choice)
        return;
    QFile file(choice->path);
    const QByteArray text = scrollbackFile(form_.screen(), choice->encoding, choice->withTimes);
    // A failed open, a short write or a failed flush each bring up one error box with the path and
    // Qt's error text. The file closes when it goes out of scope.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size() || !file.flush())
        boxes_.show(&form_, Caption,
                    QStringLiteral("Не удалось записать файл\n%1\n(%2)").arg(choice->path, file.errorString()),
                    platform::BoxIcon::Error);
}

} // namespace terminal
