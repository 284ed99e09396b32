// TForm1: a port whose device went away, the wait for it and its return.
#include "terminal/OKVHyperTerminal.h"

#include "platform/Cp1251.h"
#include "platform/TimeFormats.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

namespace terminal {

namespace {
const QString ReconnectKey = QStringLiteral("Port/ReconnectAutomatically");
const QColor PortEventColour(0, 0, 128); // clNavy: the program's own lines, not the modem's
} // namespace

void TForm1::restoreReconnectChoice() {
    bool on = true;
    if (!services_.settingsPath.isEmpty())
        on = QSettings(services_.settingsPath, QSettings::IniFormat).value(ReconnectKey, true).toBool();
    CheckBoxReconnect->setChecked(on);
    session_.setReopenAutomatically(on);
}

void TForm1::CheckBoxReconnectClick(bool ticked) {
    const bool wasAwaiting = session_.awaitingReturn();
    session_.setReopenAutomatically(ticked);
    if (!services_.settingsPath.isEmpty())
        QSettings(services_.settingsPath, QSettings::IniFormat).setValue(ReconnectKey, ticked);
    if (wasAwaiting && !session_.awaitingReturn()) {
        printPortEvent(QStringLiteral("Ожидание порта прекращено"));
        showReleasedPort();
    }
    clearActiveControl();
}

void TForm1::printPortEvent(const QString& text) {
    // On the screen and so in the WorkChar log, with the time: the log tells when it happened.
    const QString line = QStringLiteral("\r*** ") + platform::longTime(services_.now().time()) + QStringLiteral(" ") +
                         text + QStringLiteral(" ***\r");
    TerminalPrint(QByteArray::fromStdString(cp1251::encode(line)), PortEventColour);
}

void TForm1::showNoPort() {
    Timer1->stop();
    showReleasedPort();
    setWindowTitle(captionPrefix() + services_.maker.name + QStringLiteral(" (") + services_.maker.webAddress +
                   QStringLiteral(")   ") + VersionText);
    StatusPanels[0]->setText(QStringLiteral("Порт: нет"));
    StatusPanels[0]->setToolTip(QString());
}

void TForm1::portLost(const QString& message) {
    // The session has released the port already, and the parts have ended what used it.
    showNoPort();
    if (!session_.awaitingReturn()) {
        showMessage(message);
        return;
    }
    // Waiting: one line and the status bar; a box would stand in the way each time a modem
    // restarts, and nothing has to be confirmed.
    const QString name = QString::fromStdString(session_.awaitedPort().name);
    printPortEvent(QStringLiteral("Порт ") + name + QStringLiteral(" потерян (") + message +
                   QStringLiteral("). Ожидание устройства..."));
    StatusPanels[0]->setText(QStringLiteral("Порт: ждём"));
    StatusPanels[0]->setToolTip(QStringLiteral("Ожидание устройства порта ") + name);
    showNotice(QStringLiteral("Порт потерян, ожидание устройства"));
    // "Освободить порт" ends the waiting.
    SpeedButton26->setText(QStringLiteral("Освободить порт"));
    SpeedButton26->setEnabled(true);
}

void TForm1::portReturned(const std::string& name) {
    fillSettingLists();
    finishOpening();
    SpeedButton26->setText(QStringLiteral("Освободить порт"));
    SpeedButton26->setEnabled(true);
    printPortEvent(QStringLiteral("Порт ") + QString::fromStdString(name) + QStringLiteral(" открыт снова"));
}

} // namespace terminal
