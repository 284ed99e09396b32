// TForm1's controls at their fixed positions, its menus, status bar and timers.
#include "terminal/CounterText.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/ScreenTextActions.h"
#include "terminal/TerminalBox.h"
#include "terminal/TerminalSurface.h"
#include "terminal/VantelWindows.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>

namespace terminal {

namespace {

// Sets the object name TForm1's components are known by and hands the same widget back, so
// creating and naming fit in one expression.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Every caption is 20 pixels high; `w` defaults to 110, so a setting caption at x 8 ends where its
// list begins at x 118.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w = 110) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, 20);
    return l;
}

// One of the four port setting lists, all at x 118 and 86 wide: editable so a value can be typed,
// but NoInsert keeps typed text out of the items, and it is created disabled.
QComboBox* settingList(QWidget* parent, const char* name, int y) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setGeometry(118, y, 86, 20);
    box->setEnabled(false);
    return box;
}

// A modem-line lamp: the caption at x 214, then a 16 x 16 read-only box two pixels lower so it
// sits centred in the 20-pixel row, never taking focus, black until something recolours it.
QLineEdit* indicator(QWidget* parent, const char* name, const QString& caption, int y) {
    label(parent, caption, 214, y, 36);
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setGeometry(252, y + 2, 16, 16);
    box->setAutoFillBackground(true);
    box->setStyleSheet(QStringLiteral("background-color: black; border: 1px solid gray;"));
    return box;
}

// Our own small logo: the program's initials in a rounded badge.
QPixmap makerLogo() {
    // 56 x 56 on a transparent fill, so only the rounded badge, inset two pixels on each side,
    // covers the window behind it.
    QPixmap logo(56, 56);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 90, 160));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(2, 2, 52, 52, 10, 10);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 52, 52), Qt::AlignCenter, QStringLiteral("VT"));
    return logo;
}

} // namespace

// buildMenus appends to screenText_'s menu, and screenText_ is created in buildScreenArea, so the
// screen area must be built before the menus.
void TForm1::buildWindow() {
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    setFont(font);

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    // Every control below is placed at fixed pixel positions inside this 762 x 542 area, so the
    // area never grows or shrinks.
    client->setFixedSize(762, 542);
    setCentralWidget(client);

    buildPortGroup(client);
    buildScreenArea(client);
    buildTabs(client);
    buildMenus();
    buildStatusBar();
    buildTimers();

    setFocusPolicy(Qt::StrongFocus);
    // No maximise button: with the fixed client area and the fixed size constraint below, the
    // window keeps one size.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // The main window's own layout then sizes it to its contents and does not let it be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TForm1::buildPortGroup(QWidget* parent) {
    GroupBox1 = named(new QGroupBox(QStringLiteral("ПОРТ:"), parent), "GroupBox1");
    // The group spans x 4 to 282 and y 2 to 228; the logo sits just to its right and the tabs
    // below it.
    GroupBox1->setGeometry(4, 2, 278, 226);
    QWidget* g = GroupBox1;

    ComboBox1 = named(new QComboBox(g), "ComboBox1");
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setGeometry(8, 20, 148, 22);
    // The new list has no items yet; its edit field shows the prompt instead.
    ComboBox1->setEditText(PortPrompt);

    SpeedButton26 = named(new QPushButton(g), "SpeedButton26");
    SpeedButton26->setGeometry(160, 20, 110, 22);
    SpeedButton26->setEnabled(false);

    label(g, QStringLiteral("Cкорость:"), 8, 48);
    ComboBox2 = settingList(g, "ComboBox2", 48);
    label(g, QStringLiteral("Формат данных:"), 8, 72);
    ComboBox3 = settingList(g, "ComboBox3", 72);
    label(g, QStringLiteral("Четность:"), 8, 96);
    ComboBox4 = settingList(g, "ComboBox4", 96);
    label(g, QStringLiteral("Стоповые биты:"), 8, 120);
    ComboBox5 = settingList(g, "ComboBox5", 120);

    // The four lamps share rows 48 to 120 with the four setting lists, to their right.
    Edit1 = indicator(g, "Edit1", QStringLiteral("CTS:"), 48);
    Edit2 = indicator(g, "Edit2", QStringLiteral("DSR:"), 72);
    Edit3 = indicator(g, "Edit3", QStringLiteral("RING:"), 96);
    Edit4 = indicator(g, "Edit4", QStringLiteral("DCD:"), 120);

    auto check = [g](const char* name, const QString& text, int y) {
        auto* box = named(new QCheckBox(text, g), name);
        box->setLayoutDirection(Qt::RightToLeft); // caption first, box after it
        box->setGeometry(8, y, 262, 20);
        box->setEnabled(false);
        return box;
    };
    CheckBox1 = check("CheckBox1", QStringLiteral("Управление потоком CTS/RTS:"), 146);
    CheckBox2 = check("CheckBox2", QStringLiteral("Готовность устройства DTR:"), 166);
    CheckBox4 = check("CheckBox4", QStringLiteral("Сигнал BREAK:"), 186);

    SpeedButton25 = named(new QPushButton(QStringLiteral("Переход на 9600"), g), "SpeedButton25");
    SpeedButton25->setEnabled(false);
    // Narrowed from the 262 pixels the helper gave it, so the 9600 button fits beside it on the
    // same row at x 146.
    CheckBox4->setGeometry(8, 186, 130, 20);
    SpeedButton25->setGeometry(146, 186, 124, 20);
    showBaudSwitch();
    // Not a setting of the port: it may be changed with no port open.
    CheckBoxReconnect = check("CheckBoxReconnect", QStringLiteral("Переподключать автоматически:"), 204);
    // The helper creates every box disabled, so this one is switched back on.
    CheckBoxReconnect->setEnabled(true);
    CheckBoxReconnect->setToolTip(
        QStringLiteral("Когда устройство порта пропадает (сброс модема, прошивка, переподключение кабеля), "
                       "ждать его возвращения и открыть снова с теми же настройками"));

    // Parented to the client area rather than the group, just right of the group's edge at x 282.
    Image3 = named(new QLabel(parent), "Image3");
    Image3->setGeometry(286, 8, 60, 60);
    Image3->setPixmap(makerLogo());
    Image3->setCursor(Qt::PointingHandCursor);
    Image3->setToolTip(services_.maker.webAddress);
    return GroupBox1;
}

void TForm1::buildScreenArea(QWidget* parent) {
    auto button = [parent](const char* name, const QString& text, int x, int w) {
        auto* b = named(new QPushButton(text, parent), name);
        b->setGeometry(x, 4, w, 24);
        // No button takes focus, so key presses stay with the window instead of pressing a focused
        // button.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    SpeedButton10 = button("SpeedButton10", QStringLiteral("Очистить"), 352, 90);
    SpeedButton_Start = button("SpeedButton_Start", QStringLiteral("Start"), 560, 64);
    SpeedButton_Reset = button("SpeedButton_Reset", QStringLiteral("Reset"), 626, 64);
    SpeedButton_Stop = button("SpeedButton_Stop", QStringLiteral("Stop"), 692, 64);
    // Starts from the buttons' inherited font, the window's 11-pixel monospace, so only the weight
    // changes.
    QFont bold = SpeedButton_Start->font();
    bold.setBold(true);
    for (QPushButton* b : {SpeedButton_Start, SpeedButton_Reset, SpeedButton_Stop})
        b->setFont(bold);

    // The screen box sits right of the port group and tabs, from y 32 to 524, with the gauge in
    // the row just under it.
    ScrollBox1 = named(new TerminalBox(screen_, parent), "ScrollBox1");
    ScrollBox1->setGeometry(352, 32, 405, 492);
    ScrollBox1->setFocusPolicy(Qt::NoFocus);
    // Image1 is the box's own drawing surface, not a separate widget made here.
    Image1 = ScrollBox1->surface();
    Image1->onClick = [this] { clearActiveControl(); };
    screen_.setClock(services_.nowMs);
    // Works on the surface and box just made, so it must follow them; buildMenus later appends the
    // window's actions to its menu.
    screenText_ = new ScreenTextActions(*this, *Image1, *ScrollBox1, *services_.boxes, services_.now,
                                        services_.startDirectory.path());

    Gauge1 = named(new QProgressBar(parent), "Gauge1");
    Gauge1->setGeometry(352, 526, 405, 12);
    Gauge1->setTextVisible(false);
    Gauge1->hide();
}

void TForm1::buildTabs(QWidget* parent) {
    PageControl1 = named(new QTabWidget(parent), "PageControl1");
    // Below the port group, which ends at y 228, starting at the group's x 4.
    PageControl1->setGeometry(4, 232, 344, 306);
    PageControl1->setFocusPolicy(Qt::NoFocus);
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    const QString captions[] = {QStringLiteral("ВВОД КОМАНД"), QStringLiteral("ПЕРЕДАЧА ФАЙЛОВ"),
                                QStringLiteral("ПРОГРАММИРОВАНИЕ МОДЕМА"), QStringLiteral("ТЕСТ")};
    // Pointers to the member pointers, so the loop stores each created sheet in its named member.
    QWidget** sheets[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4};
    for (int i = 0; i < 4; ++i) {
        *sheets[i] = named(new QWidget(PageControl1), names[i]);
        PageControl1->addTab(*sheets[i], captions[i]);
    }
    // Neither scroll arrows nor stretched tabs: the four captions sit side by side at their own
    // widths, kept small by the padding and 9-pixel font below.
    PageControl1->setUsesScrollButtons(false);
    PageControl1->tabBar()->setExpanding(false);
    // Styled on the bar alone: a style sheet on the tab widget would cut the pages off the
    // window's font.
    PageControl1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 4px; font-size: 9px; }"));

    // The timeout lists of the file-transfer tab are filled on every port opening.
    ComboBox7 = named(new QComboBox(TabSheet2), "ComboBox7");
    ComboBox8 = named(new QComboBox(TabSheet2), "ComboBox8");
    // Editable with NoInsert, as the port lists are: a typed timeout does not become a new item.
    for (QComboBox* box : {ComboBox7, ComboBox8}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
    }
    ComboBox7->setGeometry(230, 200, 100, 20);
    ComboBox8->setGeometry(230, 224, 100, 20);

    // The byte counters of the test tab show numbers kept by the connection and the test part.
    Edit13 = named(new QLineEdit(QStringLiteral("0"), TabSheet4), "Edit13");
    Edit14 = named(new QLineEdit(QStringLiteral("0"), TabSheet4), "Edit14");
    Edit13->setReadOnly(true);
    Edit14->setReadOnly(true);
    Edit13->setGeometry(220, 200, 110, 20);
    Edit14->setGeometry(220, 226, 110, 20);
    // CounterText gets Edit14 and a function that reads the sent count from the session's
    // connection.
    sentCounter_ = new CounterText(Edit14, [this] { return session_.connection().sentCount(); });
}

void TForm1::buildMenus() {
    QMenuBar* bar = menuBar();
    // Each help item names its action, menu caption, page file under Menu/Contane and the title
    // printed above the page.
    struct HelpItem {
        const char* name;
        QString caption;
        QString file;
        QString title;
    };
    auto addHelp = [this](QMenu* menu, const HelpItem& item) {
        QAction* action = menu->addAction(item.caption);
        action->setObjectName(QString::fromLatin1(item.name));
        // `item` is captured by copy: the pages array and the brace-built items are gone once
        // buildMenus returns, while the connection lives as long as the action.
        connect(action, &QAction::triggered, this, [this, item] { showHelpPage(item.file, item.title); });
    };
    QMenu* about = bar->addMenu(QStringLiteral("О программе"));
    addHelp(about, {"N2", QStringLiteral("Назначение "), QStringLiteral("Naznach.atm"),
                    QStringLiteral("***НАЗНАЧЕНИЕ ПРОГРАММЫ***")});
    addHelp(about, {"N3", QStringLiteral("Об авторе"), QStringLiteral("Avtor.atm"), QStringLiteral("***АВТОР***")});
    QMenu* help = bar->addMenu(QStringLiteral("Помощь"));
    const HelpItem pages[] = {
        {"COM1", QStringLiteral("Настройки COM порта"), QStringLiteral("COM.atm"),
         QStringLiteral("***НАСТРОЙКИ COM ПОРТА***")},
        {"N5", QStringLiteral("Ввод AT команд"), QStringLiteral("ATcomm.atm"), QStringLiteral("***ВВОД AT КОМАНД***")},
        {"N6", QStringLiteral("Работа со списком AT команд"), QStringLiteral("ATList.atm"),
         QStringLiteral("***РАБОТА СО СПИСКОМ AT КОМАНД***")},
        {"AT1", QStringLiteral("Работа со скриптами AT команд"), QStringLiteral("ATScript.atm"),
         QStringLiteral("***РАБОТА СО СКРИПТАМИ AT КОМАНД***")},
        {"N7", QStringLiteral("Передача файла"), QStringLiteral("ATFileSend.atm"),
         QStringLiteral("***ПЕРЕДАЧА ФАЙЛОВ***")},
        {"N9", QStringLiteral("Программирование модема(Xmodem)"), QStringLiteral("ATProgram.atm"),
         QStringLiteral("***ПРОГРАММИРОВАНИЕ МОДЕМА***")},
        {"N8", QStringLiteral("Журналы"), QStringLiteral("ATLogs.atm"), QStringLiteral("***ЖУРНАЛЫ***")},
    };
    for (const HelpItem& page : pages)
        addHelp(help, page);

    // Added straight to the menu bar as an action, so it is a one-click item with no drop-down.
    Exchange1 = bar->addAction(QStringLiteral("Анализ обмена"));
    Exchange1->setObjectName(QStringLiteral("Exchange1"));
    connect(Exchange1, &QAction::triggered, this, &TForm1::Exchange1Click);

    AltX1 = bar->addAction(QStringLiteral("Выход Alt+X"));
    AltX1->setObjectName(QStringLiteral("AltX1"));
    // ApplicationShortcut lets Alt+X work while any of the program's windows is active, not only
    // this one.
    AltX1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    AltX1->setShortcutContext(Qt::ApplicationShortcut);
    // An action's shortcut takes effect only once the action belongs to a widget; the window is
    // that widget.
    addAction(AltX1);
    connect(AltX1, &QAction::triggered, this, &TForm1::AltX1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    ASCII1 = PopupMenu1->addAction(QStringLiteral("Отображать выводимую информацию в ASCII кодах"));
    ASCII1->setObjectName(QStringLiteral("ASCII1"));
    connect(ASCII1, &QAction::triggered, this, &TForm1::ASCII1Click);
    AltX2 = PopupMenu1->addAction(QStringLiteral("Выход Alt+X"));
    AltX2->setObjectName(QStringLiteral("AltX2"));
    // The popup's exit item runs the same handler as the menu bar's.
    connect(AltX2, &QAction::triggered, this, &TForm1::AltX1Click);
    // The screen's own menu ends with the window's.
    screenText_->menu()->addSeparator();
    // The same ASCII1 and AltX2 objects serve both menus, so a change to either action shows in
    // both.
    screenText_->menu()->addActions({ASCII1, AltX2});
    // Right-clicks that reach the window itself open PopupMenu1 at the click point, mapped from
    // window to screen coordinates.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(mapToGlobal(at)); });
}

void TForm1::Exchange1Click() {
    // Does nothing until attachWindows has run and the exchange window exists; raise and
    // activateWindow bring an already open one to the front.
    if (windows_ && windows_->FormExchange) {
        windows_->FormExchange->show();
        windows_->FormExchange->raise();
        windows_->FormExchange->activateWindow();
    }
}

void TForm1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(20);
    // Proportional, so the longest texts fit the panels' fixed widths.
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(10);
    bar->setFont(small);
    const QString texts[] = {QStringLiteral("Порт:"), QStringLiteral("Параметры порта:"),
                             QStringLiteral("Управление потоком:"), QStringLiteral("Процесс:"),
                             QStringLiteral("Время:")};
    // Panel widths in the order of the texts, 725 pixels together.
    const int widths[] = {75, 100, 200, 250, 100};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new QLabel(texts[i], bar);
        // Named StatusPanel0 to StatusPanel4; other code reaches them through StatusPanels by
        // index, the port's being 0.
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        // Fixed both ways, at the height the bar's layout gives it (20 less 3 above and 2
        // below): a new text, the clock's every second, then lays out nothing again.
        panel->setFixedSize(widths[i], 15);
        bar->addWidget(panel);
        StatusPanels.push_back(panel);
    }
}

void TForm1::showPortInStatus(const QString& name) {
    // A path too long for the panel loses "/dev/" first, then its start: the end tells ports
    // apart (ttyUSB0, ttyUSB1). The whole text is in the hint.
    QLabel* panel = StatusPanels[0];
    const QString prefix = QStringLiteral("Порт: ");
    const QFontMetrics metrics(panel->font());
    // The room left for the name is the panel's content width less the prefix's width in this
    // font.
    const int room = panel->contentsRect().width() - metrics.horizontalAdvance(prefix);
    QString shown = name;
    // For example, "/dev/ttyUSB0" too wide for the room becomes "ttyUSB0"; if that is still too
    // wide, elidedText replaces its start with an ellipsis and keeps the end.
    if (metrics.horizontalAdvance(shown) > room && shown.startsWith(QLatin1String("/dev/")))
        shown.remove(0, 5);
    panel->setText(prefix + metrics.elidedText(shown, Qt::ElideLeft, room));
    panel->setToolTip(prefix + name);
}

QTimer* TForm1::makeTimer(const char* name, int interval) {
    // Each timer is owned by the window and created stopped.
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

void TForm1::buildTimers() {
    Timer1 = makeTimer("Timer1", 300);
    Timer_Cursor = makeTimer("Timer_Cursor", 300);
    Timer_ChangeSpped115200_9600 = makeTimer("Timer_ChangeSpped115200_9600", 500);
    // Fires once, 500 ms after it is started.
    Timer_ChangeSpped115200_9600->setSingleShot(true);
    // A spare one-second tick nothing listens to: kept, but not run, so an idle window sleeps.
    Timer3 = makeTimer("Timer3", 1000);
    logFlushTimer_ = makeTimer("WorkCharLogFlush", services_.logFlushMs);
    // Single-shot, so it fires once per start rather than ticking while nothing waits to be
    // written.
    logFlushTimer_->setSingleShot(true);
    // Printing never waits for the picture.
    repaint_ = new FrameFollower(
        FrameFollower::PictureMs, [this] { repaintScreen(); }, this);
    noticeTimer_ = makeTimer("StatusNotice", 3000);
    noticeTimer_->setSingleShot(true);
}

} // namespace terminal
