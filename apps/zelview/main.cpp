// ZELview: watches the line-test device's log on a serial port.
#include <QApplication>

#include "monitor/Main.h"
#include "platform/MessageBoxes.h"
#include "platform/QtTranslations.h"
#include "serial/Port.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZELview");
    platform::installQtTranslations(app);
    serial::SystemPortProvider ports;
    platform::QtMessageBoxes boxes;
    auto* window = new monitor::TMainForm(monitor::DefaultMainFormOptions(ports, boxes));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return QApplication::exec();
}
