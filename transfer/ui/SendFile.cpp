/*
 * Builds the send-progress window as a top-level dialog with a title bar but no window buttons, a
 * fixed 440 by 246 size, read-only fields in a column at x = 168, a progress gauge and a cancel
 * button. showState copies the sender's strings and gauge values into it, then shows or hides it.
 */
#include "transfer/ui/SendFile.h"

#include "transfer/ui/Controls.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace transfer_ui {

TForm6::TForm6(const QFont& font) : QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Передача файла"));
    setFont(font);
    setFixedSize(440, 246);
    // A strong focus policy lets the window itself take the focus that followShown gives it.
    setFocusPolicy(Qt::StrongFocus);

    // Every value field starts at this x, so the column lines up beside labels 150 px wide.
    const int x = 168;
    addLabel(this, QStringLiteral("Файл:"), {12, 12, 150, 20});
    Edit1 = addEdit(this, "Edit1", {x, 10, 260, 22}, true);
    addLabel(this, QStringLiteral("Размер:"), {12, 40, 150, 20});
    Edit2 = addEdit(this, "Edit2", {x, 38, 120, 22}, true);
    addLabel(this, QStringLiteral("байт"), {x + 126, 40, 50, 20});
    addLabel(this, QStringLiteral("Количество пакетов:"), {12, 68, 150, 20});
    Edit4 = addEdit(this, "Edit4", {x, 66, 120, 22}, true);
    addLabel(this, QStringLiteral("Пакет №:"), {12, 96, 150, 20});
    Edit3 = addEdit(this, "Edit3", {x, 94, 120, 22}, true);
    addLabel(this, QStringLiteral("Количество повторов:"), {12, 124, 150, 20});
    Edit5 = addEdit(this, "Edit5", {x, 122, 120, 22}, true);
    addLabel(this, QStringLiteral("Время передачи:"), {12, 152, 150, 20});
    Edit6 = addEdit(this, "Edit6", {x, 150, 120, 22}, true);
    Gauge1 = addGauge(this, "Gauge1", {12, 180, 416, 18}, Qt::Horizontal);
    // Like every button from addButton, cancel never takes the keyboard focus.
    SpeedButton1 = addButton(this, "SpeedButton1", QStringLiteral("Отмена "), {165, 208, 110, 28});
}

void TForm6::showState(const transfer::SendWindow& state) {
    showText(Edit1, state.file);
    showText(Edit2, state.size);
    showText(Edit4, state.packets);
    showText(Edit3, state.packet);
    showText(Edit5, state.repeats);
    showText(Edit6, state.elapsed);
    showGauge(Gauge1, state.gaugeMax, state.gaugePosition);
    // Visibility is handled last, so a window that appears already shows the current values.
    followShown(this, state.shown);
}

} // namespace transfer_ui
