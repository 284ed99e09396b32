#include "scripts/ui/QwickCommnds.h"

#include "scripts/ui/WidgetText.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace scripts_ui {
namespace {

constexpr int ClientWidth = 351;
constexpr int ClientHeight = 540;
constexpr int Top = 6;
constexpr int RowHeight = 24;
constexpr int ButtonWidth = 150;
constexpr int WideButtonWidth = 226; // the one long caption; its description field is shorter
constexpr int Gap = 4;

const QColor LightGreen(192, 220, 192); // clMoneyGreen
const QColor SkyBlue(166, 202, 240);    // clSkyBlue

} // namespace

TForm8::TForm8(scripts::Console& console, const QFont& font) : QWidget(nullptr, Qt::Tool), console_(console) {
    setObjectName(QStringLiteral("Form8"));
    setWindowTitle(QStringLiteral("Панель быстрых команд"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    for (std::size_t row = 0; row < scripts::QuickCommands.size(); ++row) buildRow(row);
}

void TForm8::buildRow(std::size_t row) {
    const scripts::QuickCommand& command = scripts::QuickCommands[row];
    const int y = Top + static_cast<int>(row) * RowHeight;
    const QString name = fromUtf8(command.button);
    const int width = command.trailingBlanks == 0 && command.captionText.size() > 20 ? WideButtonWidth : ButtonWidth;

    auto* button = new QPushButton(fromBytes(command.caption()), this);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    QFont bold = font();
    bold.setBold(true);
    button->setFont(bold);
    button->setStyleSheet(QStringLiteral("text-align: left; padding-left: 4px;"));
    button->setGeometry(Gap, y, width, RowHeight - 2);
    connect(button, &QPushButton::clicked, this, [this, row] { SendQuickCommand(row); });

    auto* field = new QLineEdit(fromUtf8(command.description), this);
    field->setObjectName(QStringLiteral("Edit") + name.mid(QStringLiteral("SpeedButton").size()));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setCursorPosition(0);
    const QColor background = row % 2 == 0 ? LightGreen : SkyBlue;
    field->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(background.name()));
    const int x = Gap + width + Gap;
    field->setGeometry(x, y, ClientWidth - x - Gap, RowHeight - 2);

    buttons[row] = button;
    descriptions[row] = field;
}

void TForm8::SendQuickCommand(std::size_t row) { scripts::sendQuickCommand(console_, scripts::QuickCommands.at(row)); }

void TForm8::showPanel() {
    show();
    raise();
}

void TForm8::mouseDoubleClickEvent(QMouseEvent* event) {
    QWidget::mouseDoubleClickEvent(event);
    close();
}

} // namespace scripts_ui
