// A Vantel without a screen that holds a port for the tests of a second program it refuses:
//   holding_vantel PORT [LIMIT_MS]
// It opens PORT the way a user does (its name typed into the port list), prints "holding" and
// keeps the port until it is ended or LIMIT_MS pass; when the port does not open it prints
// "refused: " and the window's message, and ends with 3.
#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: holding_vantel PORT [LIMIT_MS]\n");
        return 2;
    }
    const int limitMs = argc > 2 ? std::atoi(argv[2]) : 60000;
    QTemporaryDir start;
    for (const char* sub : {"Logs/WorkChar", "ReseiveFile"})
        QDir(start.path()).mkpath(QString::fromLatin1(sub));

    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(start.path());
    terminal::VantelApplication vantel(std::move(services));
    terminal::TForm1& form = vantel.mainWindow();
    test_support::child<QComboBox>(form, "ComboBox1")->setEditText(QString::fromLocal8Bit(argv[1]));
    if (!form.session().isOpen()) {
        std::printf("refused: %s\n", boxes.texts().empty() ? "" : boxes.texts().back().toUtf8().constData());
        return 3;
    }
    QTimer::singleShot(limitMs, [] { QApplication::quit(); });
    std::printf("holding\n");
    std::fflush(stdout);
    return QApplication::exec();
}
