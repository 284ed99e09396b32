/*
 * TForm8 builds one row for each entry of scripts::QuickCommands in a fixed-size tool window. Each
 * row is a button showing the entry's caption, with a read-only description field beside it, and
 * the rows are stacked 24 pixels apart. A click on a row's button sends that row's command to the
 * console through sendQuickCommand. The row index captured when the row is built is the only link
 * between a button and its command.
 */
#include "scripts/ui/QwickCommnds.h"

#include "scripts/ui/PlainCaptionButton.h"
#include "scripts/ui/WidgetText.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace scripts_ui {
namespace {

constexpr int ClientWidth = 351;
constexpr int ClientHeight = 540;
constexpr int Top = 6;
constexpr int RowHeight = 24;
constexpr int ButtonWidth = 108; // the long caption gets more, and its description field less
constexpr int CaptionPadding = 12;
constexpr int Gap = 4;

const QColor LightGreen(192, 220, 192); // clMoneyGreen
const QColor SkyBlue(166, 202, 240);    // clSkyBlue

} // namespace

TForm8::TForm8(terminal::Console& console, const QFont& font) : QWidget(nullptr, Qt::Tool), console_(console) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Панель быстрых команд"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    for (std::size_t row = 0; row < scripts::QuickCommands.size(); ++row)
        buildRow(row);
}

void TForm8::buildRow(std::size_t row) {
    const scripts::QuickCommand& command = scripts::QuickCommands[row];
    const int y = Top + static_cast<int>(row) * RowHeight;
    const QString name = fromUtf8(command.button);
    QFont bold = font();
    bold.setBold(true);
    const QString caption = fromBytes(command.caption());
    // A button is at least 108 pixels wide. When a caption's bold, trimmed width plus 12 is wider
    // than that, the button widens and its description field moves right and narrows by the same
    // amount. For example, a 120-pixel caption gives a 132-pixel button.
    const int width = std::max(ButtonWidth, QFontMetrics(bold).horizontalAdvance(caption.trimmed()) + CaptionPadding);

    auto* button = new PlainCaptionButton(caption, this);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(bold);
    button->setGeometry(Gap, y, width, RowHeight - 2);
    connect(button, &QPushButton::clicked, this, [this, row] { SendQuickCommand(row); });

    auto* field = new QLineEdit(fromUtf8(command.description), this);
    // The field reuses the suffix of the button's name, so "SpeedButton19" gives "Edit19"; mid
    // drops the first 11 characters whatever they are.
    field->setObjectName(QStringLiteral("Edit") + name.mid(QStringLiteral("SpeedButton").size()));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    // Starting the cursor at 0 shows the beginning of a long description rather than its end.
    field->setCursorPosition(0);
    // Even rows get light green and odd rows sky blue.
    const QColor background = row % 2 == 0 ? LightGreen : SkyBlue;
    field->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(background.name()));
    const int x = Gap + width + Gap;
    // The field fills the rest of the row up to a 4-pixel right margin. With a 108-pixel button it
    // starts at x = 4 + 108 + 4 = 116 and is 351 - 116 - 4 = 231 pixels wide.
    field->setGeometry(x, y, ClientWidth - x - Gap, RowHeight - 2);

    buttons[row] = button;
    descriptions[row] = field;
}

void TForm8::SendQuickCommand(std::size_t row) {
    // at() throws for a row outside QuickCommands instead of reading past the end.
    scripts::sendQuickCommand(console_, scripts::QuickCommands.at(row));
}

void TForm8::showPanel() {
    show();
    raise();
}

// Only double clicks that reach the panel itself arrive here; the base handler runs first, then
// the panel closes.
void TForm8::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    close();
}

} // namespace scripts_ui
