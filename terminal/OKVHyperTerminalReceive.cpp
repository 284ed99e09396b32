// TForm1: what the screen shows of received bytes, and the tab change that decides where they go.
#include "terminal/OKVHyperTerminal.h"

#include <QLabel>
#include <QTabWidget>

namespace terminal {

void TForm1::subscribeScreen() {
    const auto print = [this](const std::uint8_t* bytes, std::size_t count) { TerminalPrint(bytes, count, Qt::black); };
    terminalPrinting_ = session_.subscribe(ReceiveMode::Terminal, print);
    // A script's log gets the bytes after the screen: the log's subscriber comes later.
    scriptLogPrinting_ = session_.subscribe(ReceiveMode::ScriptLog, print);
}

void TForm1::purgePort() {
    if (!session_.purge())
        showMessage(QStringLiteral("Сброшен COM порт"));
}

void TForm1::PageControl1Change(int index) {
    switch (index) {
    case 0:
        session_.enterMode(ReceiveMode::Terminal);
        clearActiveControl();
        purgePort();
        break;
    case 1:
        session_.enterMode(ReceiveMode::FileTransfer);
        purgePort();
        break;
    case 2:
        // Exactly the bytes read after the change are routed by the new tab.
        session_.deliverPending();
        ClearScreen();
        session_.enterMode(ReceiveMode::Programming);
        purgePort();
        break;
    case 3:
        session_.deliverPending();
        ClearScreen();
        session_.enterMode(ReceiveMode::Test);
        break;
    default:
        break;
    }
    StatusPanels[3]->setText(QStringLiteral("Процесс: ") + PageControl1->tabText(index));
}

} // namespace terminal
