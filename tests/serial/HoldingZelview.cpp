// A ZELview without a screen that holds a port for the tests of a second program it refuses:
//   holding_zelview PORT [LIMIT_MS]
// It lists PORT from its settings, chooses it, presses "Старт", prints "holding" and keeps the
// port until it is ended or LIMIT_MS pass; when the port does not open it prints "refused: " and
// the window's message, and ends with 3.
#include "monitor/ui/Main.h"
#include "monitor/ui/PortComboBox.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: holding_zelview PORT [LIMIT_MS]\n");
        return 2;
    }
    const QString port = QString::fromLocal8Bit(argv[1]);
    const int limitMs = argc > 2 ? std::atoi(argv[2]) : 60000;
    QTemporaryDir folder;
    const QString ini = folder.filePath(QStringLiteral("ZELview.ini"));
    QSettings(ini, QSettings::IniFormat).setValue(QStringLiteral("Ports/Extra"), QStringList{port});

    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    monitor::MainFormOptions options;
    options.ports = &ports;
    options.boxes = &boxes;
    options.settingsPath = ini;
    options.debugLogPath = folder.filePath(QStringLiteral("debug.txt"));
    options.pictureDirectory = QStringLiteral(VZ_PICTURE_DIR);
    options.backgroundDirectory = QStringLiteral(VZ_PICTURE_DIR);
    monitor::TMainForm form(options);
    form.CB_Port->setCurrentIndex(form.CB_Port->findText(QString::fromUtf8("Порт:") + port));
    form.ButtonStartClick();
    if (!form.running()) {
        std::printf("refused: %s\n", boxes.texts().empty() ? "" : boxes.texts().back().toUtf8().constData());
        return 3;
    }
    QTimer::singleShot(limitMs, [] { QApplication::quit(); });
    std::printf("holding\n");
    std::fflush(stdout);
    return QApplication::exec();
}
