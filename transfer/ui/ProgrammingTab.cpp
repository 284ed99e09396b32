/*
 * Builds the programming tab's controls at fixed positions and mirrors the firmware loader's tab
 * state into them. The flash buttons and both gauges stay hidden until the state shows them. While
 * the state says the page control is disabled, updates are off for the counter edits and gauges,
 * and a 40 ms timer repaints the visible ones once per tick. This caps their drawing at about 25
 * frames a second however often showState runs. The check list holds the group list in row order.
 */
#include "transfer/ui/ProgrammingTab.h"

#include "transfer/ui/Controls.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>

namespace transfer_ui {

ProgrammingTab::ProgrammingTab(QWidget* sheet) {
    addLabel(sheet, QStringLiteral("Имя файла:"), {6, 4, 120, 18});
    Edit7 = addEdit(sheet, "Edit7", {6, 22, 326, 22}, false);
    addLabel(sheet, QStringLiteral("Размер:"), {6, 50, 50, 20});
    Edit8 = addEdit(sheet, "Edit8", {56, 48, 72, 22}, false);
    addLabel(sheet, QStringLiteral("байт"), {132, 50, 32, 20});
    SpeedButton14 = addButton(sheet, "SpeedButton14", QStringLiteral("Выбрать файл"), {166, 47, 100, 24});
    SpeedButton15 = addButton(sheet, "SpeedButton15", QStringLiteral("Прошить"), {270, 47, 62, 24});
    // Hidden here; only showState makes it visible.
    SpeedButton15->hide();

    addLabel(sheet, QStringLiteral("Количество переданных пакетов:"), {6, 78, 200, 20});
    Edit9 = addEdit(sheet, "Edit9", {208, 76, 90, 22}, true);
    addLabel(sheet, QStringLiteral("Всего пакетов:"), {6, 102, 200, 20});
    Edit10 = addEdit(sheet, "Edit10", {208, 100, 90, 22}, true);
    addLabel(sheet, QStringLiteral("Количество повторов:"), {6, 126, 200, 20});
    Edit11 = addEdit(sheet, "Edit11", {208, 124, 90, 22}, true);
    Gauge2 = addGauge(sheet, "Gauge2", {306, 76, 26, 70}, Qt::Vertical);
    Gauge3 = addGauge(sheet, "Gauge3", {6, 151, 326, 10}, Qt::Horizontal);
    // addGauge turned text on for a horizontal gauge; this thin bar turns it off again.
    Gauge3->setTextVisible(false);
    Gauge2->hide();
    Gauge3->hide();

    addLabel(sheet, QStringLiteral("ПРОШИВАНИЕ ГРУППЫ ФАЙЛОВ:  "), {6, 166, 250, 18});
    CheckListBox1 = new QListWidget(sheet);
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    CheckListBox1->setGeometry(6, 184, 326, 60);
    SpeedButton17 = addButton(sheet, "SpeedButton17", QStringLiteral("Добавить"), {6, 248, 80, 26});
    SpeedButton18 = addButton(sheet, "SpeedButton18", QStringLiteral("Удалить"), {90, 248, 80, 26});
    SpeedButton16 = addButton(sheet, "SpeedButton16", QStringLiteral("Прошить группу файлов"), {174, 248, 158, 26});
    SpeedButton16->hide();

    frame_ = new QTimer(sheet);
    frame_->setInterval(40);
    // The sheet is the connection's context, so the connection ends when the sheet does.
    QObject::connect(frame_, &QTimer::timeout, sheet, [this] { repaintHeld(); });
}

namespace {
template <typename Each> void forCounters(const ProgrammingTab& tab, Each each) {
    for (QWidget* w : std::initializer_list<QWidget*>{tab.Edit9, tab.Edit10, tab.Edit11, tab.Gauge2, tab.Gauge3})
        each(w);
}
} // namespace

void ProgrammingTab::holdRepaints(bool hold) {
    // Returns early when unchanged, because QTimer::start restarts the 40 ms countdown. With
    // showState called on every block, the frame might then never arrive.
    if (hold == holding_)
        return;
    holding_ = hold;
    // Turning updates back on lets Qt repaint the widgets with their latest values, so nothing
    // stays stale after a hold.
    forCounters(*this, [hold](QWidget* w) { w->setUpdatesEnabled(!hold); });
    if (hold)
        frame_->start();
    else
        frame_->stop();
}

void ProgrammingTab::repaintHeld() {
    forCounters(*this, [](QWidget* w) {
        if (!w->isVisible())
            return;
        // Updates are switched on only for this forced repaint, then off again, so changes in
        // between still draw nothing. Hidden widgets are skipped.
        w->setUpdatesEnabled(true);
        w->repaint();
        w->setUpdatesEnabled(false);
    });
}

void ProgrammingTab::showState(const transfer::FirmwareTab& tab) {
    // The hold is set first, so the value changes below are already held back during an upload.
    holdRepaints(!tab.pageControlEnabled);
    showText(Edit7, tab.fileText);
    showText(Edit8, tab.sizeText);
    showText(Edit9, tab.sentText);
    showText(Edit10, tab.totalText);
    showText(Edit11, tab.repeatText);
    SpeedButton15->setVisible(tab.flashButtonVisible);
    SpeedButton16->setVisible(tab.groupButtonVisible);
    showGauge(Gauge2, tab.blockGaugeMax, tab.blockGaugePosition);
    // Gauge3 always uses the range 0 to 255.
    showGauge(Gauge3, 255, tab.numberGaugePosition);
    Gauge2->setVisible(tab.gaugesVisible);
    Gauge3->setVisible(tab.gaugesVisible);
}

transfer::GroupList ProgrammingTab::groupList() const {
    transfer::GroupList list;
    for (int row = 0; row < CheckListBox1->count(); ++row) {
        const QListWidgetItem* item = CheckListBox1->item(row);
        // Each row gives its text as UTF-8 and whether it is ticked. Only Qt::Checked counts as
        // ticked.
        list.push_back({utf8(item->text()), item->checkState() == Qt::Checked});
    }
    return list;
}

void ProgrammingTab::setGroupList(const transfer::GroupList& list) {
    // Every old row is deleted, and the list is rebuilt in the given order.
    CheckListBox1->clear();
    for (const transfer::GroupEntry& entry : list) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.path), CheckListBox1);
        // Rows can be ticked and selected, but their text cannot be edited.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.ticked ? Qt::Checked : Qt::Unchecked);
    }
}

} // namespace transfer_ui
