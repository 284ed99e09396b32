#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelApplication.h"

#include "platform/QtTranslations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantel"));
    platform::installQtTranslations(app);
    serial::SystemPortProvider ports;
    platform::QtMessageBoxes boxes;
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    terminal::VantelApplication vantel(std::move(services));
    vantel.mainWindow().show();
    return QApplication::exec();
}
