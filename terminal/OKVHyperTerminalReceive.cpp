// TForm1: what the screen shows of received bytes, and the tab change that decides where they go.
#include "terminal/OKVHyperTerminal.h"

#include <QLabel>
#include <QSignalBlocker>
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
    // While a transfer or an upload holds the exchange, its tab stays: the bytes are its own.
    if (const std::optional<ReceiveMode> owner = session_.connection().owner()) {
        const int ownerTab = *owner == ReceiveMode::Programming ? 2 : 1;
        if (index != ownerTab) {
            const QSignalBlocker quiet(PageControl1);
            PageControl1->setCurrentIndex(ownerTab);
            showRefusedWrite();
            return;
        }
    }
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
