// TForm1: WritePort and the sent-bytes counter, typed keys, AT commands, the modem lines, BREAK.
#include "terminal/CounterText.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/ScreenTextActions.h"

#include "platform/Cp1251.h"
#include "platform/TimeFormats.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>

#include <cerrno>

namespace terminal {

void TForm1::showSentCounter() {
    sentCounter_->changed();
}

bool TForm1::WritePort(const std::uint8_t* buffer, std::size_t count, ReceiveMode as) {
    const Connection::WriteResult result = session_.connection().write(buffer, count, as);
    // Never wait for the GUI thread here: it may be waiting for this thread to end.
    const bool guiThread = QThread::currentThread() == thread();
    if (result == Connection::WriteResult::Refused) {
        if (guiThread)
            showRefusedWrite();
        else
            QMetaObject::invokeMethod(
                this, [this] { showRefusedWrite(); }, Qt::QueuedConnection);
        return false;
    }
    if (guiThread)
        showSentCounter();
    else
        QMetaObject::invokeMethod(
            this, [this] { showSentCounter(); }, Qt::QueuedConnection);
    return result == Connection::WriteResult::Written;
}

void TForm1::showRefusedWrite() {
    const std::optional<ReceiveMode> owner = session_.connection().owner();
    if (!owner)
        return;
    showNotice(*owner == ReceiveMode::Programming ? QStringLiteral("Порт занят: идёт прошивка модема")
                                                  : QStringLiteral("Порт занят: идёт передача файла"));
}

void TForm1::showNotice(const QString& text) {
    // Panel 3 shows the process again once the notice has been read.
    StatusPanels[3]->setText(text);
    noticeTimer_->start();
}

void TForm1::Send_AT_Command(const QByteArray& text) {
    QByteArray line = text;
    line.append('\r');
    if (!WritePort(reinterpret_cast<const std::uint8_t*>(line.constData()), static_cast<std::size_t>(line.size())) &&
        !session_.connection().owner())
        showMessage(QStringLiteral("Oшибка записи в порт"));
}

void TForm1::sendTypedByte(std::uint8_t byte) {
    // Without a port a key says so in the status bar: a box per key would bury the window.
    if (!session_.isOpen()) {
        session_.connection().write(&byte, 1); // counted as every offered byte is
        showSentCounter();
        return showNotice(QStringLiteral("Порт не открыт"));
    }
    if (!WritePort(&byte, 1) && !session_.connection().owner())
        showMessage(QStringLiteral("Oшибка записи в порт"));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // A key a focused control did not want is still the control's, not the modem's.
    if (QWidget* focused = focusWidget(); focused && focused != this)
        return QMainWindow::keyPressEvent(event);
    // Copy, paste and find take only keys that type nothing.
    if (screenText_->handleKey(event))
        return;
    const int key = event->key();
    if ((event->modifiers() & Qt::AltModifier) != 0)
        return QMainWindow::keyPressEvent(event);
    if ((event->modifiers() & Qt::ControlModifier) != 0 && key >= Qt::Key_A && key <= Qt::Key_Z)
        return sendTypedByte(static_cast<std::uint8_t>(key - Qt::Key_A + 1));
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return sendTypedByte(13);
    case Qt::Key_Backspace:
        return sendTypedByte(8);
    case Qt::Key_Escape:
        return sendTypedByte(27);
    case Qt::Key_Tab:
        return sendTypedByte(9);
    default:
        break;
    }
    const std::string bytes = cp1251::encode(event->text());
    if (bytes.empty())
        return QMainWindow::keyPressEvent(event);
    for (char byte : bytes)
        sendTypedByte(static_cast<std::uint8_t>(byte));
}

bool TForm1::event(QEvent* event) {
    // Tab would move the focus between controls; with none focused it is a character for the modem.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && (!focusWidget() || focusWidget() == this)) {
            keyPressEvent(key);
            return true;
        }
    }
    return QMainWindow::event(event);
}

void TForm1::setIndicator(QLineEdit* box, QColor colour) {
    // The lines are polled every 300 ms: only a change restyles (and repaints) the box.
    if (box->property("indicatorColour").value<QColor>() == colour && !box->styleSheet().isEmpty())
        return;
    box->setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
    box->setProperty("indicatorColour", colour);
}

void TForm1::Timer1Timer() {
    if (const std::optional<serial::ModemLines> lines = session_.pollModemLines()) {
        const QColor yellow(255, 255, 0), aqua(0, 255, 255), black(Qt::black);
        setIndicator(Edit1, lines->cts ? yellow : black);
        setIndicator(Edit2, lines->dsr ? yellow : black);
        setIndicator(Edit3, lines->ring ? yellow : black);
        setIndicator(Edit4, lines->dcd ? aqua : black);
    }
    StatusPanels[4]->setText(QStringLiteral("Время: ") + platform::longTime(services_.now().time()));
}

void TForm1::CheckBox4Click() {
    const bool hold = CheckBox4->isChecked();
    if (session_.setBreak(hold))
        return;
    showMessage(hold ? QStringLiteral("Сигнал Break не выставлен") : QStringLiteral("Сигнал Break не сброшен"));
}

} // namespace terminal
