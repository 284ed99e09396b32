#include "apps/vantel/VantelApplication.h"
#include "terminal/OKVHyperTerminal.h"

#include "platform/QtTranslations.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>

#include <csignal>

int main(int argc, char** argv) {
    // A file-size limit would otherwise end the program in the middle of a log or a received
    // file; the write then fails with EFBIG and the program says so.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantel"));
    platform::installQtTranslations(app);
    serial::SystemPortProvider ports;
    platform::QtMessageBoxes boxes;
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.settingsPath =
        QDir(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)).filePath(QStringLiteral("Vantel.ini"));
    terminal::VantelApplication vantel(std::move(services));
    vantel.mainWindow().show();
    return QApplication::exec();
}
