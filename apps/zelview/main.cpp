// ZELview: watches the line-test device's log on a serial port.
#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "monitor/ui/Main.h"
#include "platform/MessageBoxes.h"
#include "platform/QtTranslations.h"
#include "serial/Port.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("ZELview");
    platform::installQtTranslations(app);
    serial::SystemPortProvider ports;
    platform::QtMessageBoxes boxes;
    monitor::MainFormOptions options = monitor::DefaultMainFormOptions(ports, boxes);
    // Installed for all users the program's folder is read-only; debug.txt then goes to the
    // folder the program was started in (the user's own, which the launcher prepares).
    if (!QFileInfo(QCoreApplication::applicationDirPath()).isWritable())
        options.debugLogPath = QDir::current().filePath("debug.txt");
    auto* window = new monitor::TMainForm(std::move(options));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return QApplication::exec();
}
