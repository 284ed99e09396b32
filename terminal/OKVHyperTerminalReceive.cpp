// TForm1: the reader thread's life, the receive dispatcher and the tab change.
#include "terminal/OKVHyperTerminal.h"
#include "terminal/TReadTheart.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace terminal {

void TForm1::startReader() {
    reader_ = std::make_unique<TReadTheart>(
        PortHandle, this, [this](const std::uint8_t* bytes, std::size_t count) { dispatchReceived(bytes, count); },
        [this](const QString& message) { showMessage(message); }, ReplyReceived);
    reader_->setTap(readerTap_);
    ReaderRunning = true;
}

void TForm1::setReaderTap(std::shared_ptr<ReaderTap> tap) {
    readerTap_ = std::move(tap);
    if (reader_)
        reader_->setTap(readerTap_);
}

void TForm1::stopReader() {
    if (reader_) {
        reader_->stop();
        // What was read before the release is still shown.
        if (!closing_)
            reader_->deliverPending();
    }
    reader_.reset();
    ReaderRunning = false;
}

void TForm1::deliverReceived() {
    if (reader_)
        reader_->deliverPending();
}

void TForm1::setReceiveMode(ReceiveMode mode) {
    // Bytes read before the change go where they would have gone then.
    deliverReceived();
    ReceiveMode_ = mode;
}

void TForm1::dispatchReceived(const std::uint8_t* bytes, std::size_t count) {
    receivedBytes_ += count;
    switch (ReceiveMode_) {
    case ReceiveMode::Terminal:
        TerminalPrint(bytes, count, Qt::black);
        break;
    case ReceiveMode::ScriptLog:
        TerminalPrint(bytes, count, Qt::black);
        if (scriptLogAppender)
            scriptLogAppender(bytes, count);
        break;
    case ReceiveMode::FileTransfer:
        if (fileTransferReceiver)
            fileTransferReceiver(bytes, count);
        break;
    case ReceiveMode::Programming:
        if (programmingReceiver)
            programmingReceiver(bytes, count);
        break;
    case ReceiveMode::Test: {
        bool ok = false;
        const qulonglong received = Edit13->text().toULongLong(&ok);
        if (!ok)
            break; // a counter that holds no number drops this chunk
        Edit13->setText(QString::number(received + count));
        TerminalPrint(bytes, count, QColor(0, 0, 255));
        break;
    }
    }
}

void TForm1::purgePort() {
    std::shared_ptr<serial::Port> port = currentPort();
    if (!port || !port->purge(serial::PurgeBoth))
        showMessage(QStringLiteral("Сброшен COM порт"));
}

void TForm1::PageControl1Change(int index) {
    // Exactly the bytes read after the change are routed by the new tab.
    deliverReceived();
    switch (index) {
    case 0:
        ReceiveMode_ = ReceiveMode::Terminal;
        clearActiveControl();
        purgePort();
        break;
    case 1:
        if (hideQuickPanel)
            hideQuickPanel();
        ReceiveMode_ = ReceiveMode::FileTransfer;
        if (onFileTransferTabSelected)
            onFileTransferTabSelected();
        purgePort();
        break;
    case 2:
        if (hideQuickPanel)
            hideQuickPanel();
        ClearScreen();
        ReceiveMode_ = ReceiveMode::Programming;
        purgePort();
        if (onProgrammingTabSelected)
            onProgrammingTabSelected();
        break;
    case 3:
        if (hideQuickPanel)
            hideQuickPanel();
        ClearScreen();
        ReceiveMode_ = ReceiveMode::Test;
        if (onTestTabSelected)
            onTestTabSelected();
        Edit13->setText(QStringLiteral("0"));
        Edit14->setText(QStringLiteral("0"));
        break;
    default:
        break;
    }
    StatusPanels[3]->setText(QStringLiteral("Процесс: ") + PageControl1->tabText(index));
}

} // namespace terminal
