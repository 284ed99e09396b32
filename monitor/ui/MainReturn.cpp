// TMainForm: a device that went away while the monitor ran, the wait for it and its return.
#include "monitor/ui/Main.h"

#include <QCheckBox>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "monitor/DevicePanel.h"
#include "monitor/ui/MemoLines.h"
#include "platform/DeviceReturnWatch.h"
#include "platform/OffThread.h"
#include "platform/TimeFormats.h"

namespace monitor {

void TMainForm::addEventLine(const QString& text) {
    AddMemoLine(*Memo1, platform::longTime(QTime::currentTime()) + " " + text);
}

bool TMainForm::awaitDevice(const PortFailure& failure) {
    if (!CB_Reconnect->isChecked() || PortName.isEmpty())
        return false;
    Timer1->stop();
    port_.close();
    lamps_.Diod_TxRx = Colour::Black;
    applyLamps();
    addEventLine(QString::fromUtf8("порт потерян"));
    if (!failure.text.empty())
        AddMemoLine(*Memo1, "(" + QString::fromStdString(failure.text) + ")");
    AddMemoLine(*Memo1, QString::fromUtf8("ожидание устройства..."));
    // "Стоп" stays: it ends the waiting.
    returnWatch_ = std::make_unique<platform::DeviceReturnWatch>(
        *options_.ports, portIdentity_, [this](const std::string& name) { return deviceReturned(name); },
        returnRetryMs_);
    std::string error;
    returnWatch_->start(error); // without a watch of arrivals it looks now and then
    return true;
}

bool TMainForm::deviceReturned(const std::string& name) {
    const int opened =
        serial::isNetworkPortName(name) ? platform::waitOffThread([&] { return port_.open(name); }) : port_.open(name);
    if (opened != PortCode::Ok)
        return false;
    stopAwaiting();
    PortName = QString::fromStdString(name);
    addEventLine(QString::fromUtf8("порт открыт снова"));
    resumePolling();
    return true;
}

void TMainForm::resumePolling() {
    // As "Старт" begins, but the memo keeps what it showed: the device starts its log anew.
    lamps_.Diod_Power = Colour::Red;
    blinks_.resetTicks();
    ResetMeasurementDisplay(state_, schematic_);
    applyPanel();
    applyLamps();
    Timer1->start();
    lamps_.Diod_TxRx = Colour::Lime;
    applyLamps();
    SendText("AT@02", 3);
}

void TMainForm::stopAwaiting() {
    if (!returnWatch_)
        return;
    // From the watch's own call it goes once that call has returned.
    if (returnWatch_->inCall())
        returnWatch_.release()->deleteLater();
    else
        returnWatch_.reset();
}

} // namespace monitor
