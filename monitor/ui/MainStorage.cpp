// TMainForm: the window position and the chosen port, kept in the INI file.
#include "monitor/ui/Main.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QSettings>
#include <QShowEvent>

namespace monitor {
namespace {

// The Ports section holds the extra port names that ListDevicePorts probes, and the reconnect
// choice, which is saved each time the box is toggled.
const char* const TagKey = "TMainForm/CB_Port_Tag";
const char* const PositionKey = "TMainForm/NormPos";
const char* const ExtraPortsKey = "Ports/Extra";
const char* const ReconnectKey = "Ports/Reconnect";

} // namespace

// Restoring happens on the first show only, so later shows keep where the user moved the window.
// The saved port tag must be loaded before FormStorage1RestorePlacement looks it up in the list.
void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (storageRestored_)
        return;
    storageRestored_ = true;
    restoreStorage();
    FormStorage1RestorePlacement();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    saveStorage();
    QWidget::closeEvent(event);
}

void TMainForm::restoreStorage() {
    QSettings ini(options_.settingsPath, QSettings::IniFormat);
    // A missing key leaves the window where it is, and the reconnect choice defaults to on.
    const QPoint position = ini.value(PositionKey).toPoint();
    if (ini.contains(PositionKey))
        move(position);
    CB_Port_Tag = ini.value(TagKey).toString();
    CB_Reconnect->setChecked(ini.value(ReconnectKey, true).toBool());
}

// The reconnect choice is not written here, because saveReconnectChoice stores it on each toggle.
void TMainForm::saveStorage() const {
    QSettings ini(options_.settingsPath, QSettings::IniFormat);
    ini.setValue(PositionKey, pos());
    ini.setValue(TagKey, CB_Port_Tag);
}

void TMainForm::saveReconnectChoice(bool on) const {
    QSettings ini(options_.settingsPath, QSettings::IniFormat);
    ini.setValue(ReconnectKey, on);
}

// When the key is absent this returns an empty list, so only the system's ports are offered.
QStringList TMainForm::extraPorts() const {
    QSettings ini(options_.settingsPath, QSettings::IniFormat);
    return ini.value(ExtraPortsKey).toStringList();
}

} // namespace monitor
