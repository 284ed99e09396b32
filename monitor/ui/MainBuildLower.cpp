// TMainForm: lamps with their captions, versions, GSM picture, port choice, buttons, memo.
#include "monitor/ui/Main.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "monitor/ui/PortComboBox.h"
#include "monitor/ui/ShapeWidget.h"
#include "monitor/ui/TabbedLabel.h"

namespace monitor {
namespace {

// White, opaque caption boxes with an 18-pixel font; they get no object name and are not entered
// in labels_.
QLabel* whiteBox(QWidget* parent, const char* text, QRect geometry, Qt::Alignment align) {
    auto* l = new QLabel(QString::fromUtf8(text), parent);
    l->setGeometry(geometry);
    l->setAlignment(align);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    QFont f = l->font();
    f.setPixelSize(18);
    l->setFont(f);
    return l;
}

} // namespace

void TMainForm::buildLamps(QWidget* panel2, QWidget* panel6) {
    // One row per lamp: the member pointer to fill, its name, its top in Panel6, and its caption
    // with the caption's top in Panel2.
    const struct {
        ShapeWidget** lamp;
        const char* name;
        int top;
        const char* caption;
        int captionTop;
    } lamps[] = {{&Diod_Status, "Diod_Status", 387, "GSM-Status ", 382},
                 {&Diod_Level, "Diod_Level", 418, "GSM-Level ", 416},
                 {&Diod_TxRx, "Diod_TxRx", 449, "TxD/RxD ", 450},
                 {&Diod_Commutator, "Diod_Commutator", 481, "Коммутатор ", 483},
                 {&Diod_Line, "Diod_Line", 512, "Линия/Режим ", 517},
                 {&Diod_Power, "Diod_Power", 543, "Питание ", 551}};
    // Each lamp is a 22 by 33 circle at left 55 in panel6, registered by addShape; its caption box
    // is right-aligned at left 581 in panel2.
    for (const auto& l : lamps) {
        *l.lamp = addShape(panel6, l.name, true);
        (*l.lamp)->setGeometry(55, l.top, 22, 33);
        whiteBox(panel2, l.caption, {581, l.captionTop, 215, 30}, Qt::AlignRight | Qt::AlignVCenter);
    }
    whiteBox(panel2, "SIM", {645, 587, 145, 50}, Qt::AlignCenter);
}

void TMainForm::buildLowerArea(QWidget* panel2) {
    addLabel(panel2, "Label7", QString::fromUtf8("Антенна"), {2, 450, 110, 34}, 23);
    Image1 = new QLabel(panel2);
    Image1->setObjectName("Image1");
    Image1->setGeometry(112, 434, 100, 50);
    Image1->setAlignment(Qt::AlignCenter);
    // The tab stop is measured with this same 16-pixel font, so it matches what the labels paint.
    QFont versionFont = font();
    versionFont.setPixelSize(16);
    const QFontMetrics metrics(versionFont);
    // The colons line up just right of the longest caption.
    const int column = metrics.horizontalAdvance(QString::fromUtf8("Версия ПО HARD ЗЕЛ")) + 8;
    // Tops step by 24, the labels' height, so the three rows touch.
    const std::pair<const char*, int> versions[] = {{"Label8", 432}, {"Label9", 456}, {"Label10", 480}};
    for (const auto& [name, top] : versions) {
        // Built directly rather than through addLabel, so they get no design pixel size and
        // setFittedText would not shrink them; they are still entered in labels_.
        auto* l = new TabbedLabel(panel2, column);
        l->setObjectName(name);
        l->setText(QString::fromUtf8("Версия"));
        l->setGeometry(256, top, 320, 24);
        l->setFont(versionFont);
        labels_[name] = l;
    }
    addLabel(panel2, "Label5", "RS-232", {2, 547, 90, 30}, 20);

    CB_Port = new PortComboBox(panel2);
    CB_Port->setObjectName("CB_Port");
    CB_Port->setGeometry(95, 543, 145, 41);
    CB_Port->addItems({QString::fromUtf8("Порт 1"), QString::fromUtf8("Порт 2")});
    ButtonStart = new QPushButton(QString::fromUtf8("Старт"), panel2);
    ButtonStart->setObjectName("ButtonStart");
    ButtonStart->setGeometry(244, 543, 245, 41);
    ButtonStop = new QPushButton(QString::fromUtf8("Стоп"), panel2);
    ButtonStop->setObjectName("ButtonStop");
    ButtonStop->setGeometry(244, 591, 245, 41);
    // Stop starts disabled while Start is enabled.
    ButtonStop->setEnabled(false);
    CB_Reconnect = new QCheckBox(QString::fromUtf8("Переподключать\nавтоматически"), panel2);
    CB_Reconnect->setObjectName("CB_Reconnect");
    CB_Reconnect->setGeometry(95, 591, 145, 41);
    CB_Reconnect->setChecked(true);
    CB_Reconnect->setToolTip(QString::fromUtf8("Когда устройство пропадает (сброс, переподключение кабеля), ждать "
                                               "его возвращения и продолжить опрос"));
    // Both buttons get a 22-pixel copy of their own font.
    for (QPushButton* b : {ButtonStart, ButtonStop}) {
        QFont f = b->font();
        f.setPixelSize(22);
        b->setFont(f);
    }

    addLabel(panel2, "Label6", QString::fromUtf8("Команды управления"), {586, 1, 210, 26}, 17);
    Memo1 = new QPlainTextEdit(panel2);
    Memo1->setObjectName("Memo1");
    Memo1->setGeometry(579, 30, 218, 352);
    // Read-only, with no wrapping and both scroll bars always shown, so long lines scroll sideways
    // instead of breaking.
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f = Memo1->font();
    f.setPixelSize(20);
    Memo1->setFont(f);
}

} // namespace monitor
