// A receiving Vantel without a screen, for the test that sends a file to another process:
//   transfer_ui_peer PORT START_DIRECTORY [LIMIT_MS]
// opens PORT, selects the file-transfer tab, presses "Принять" on the first offer the way a
// user would, prints "received" and ends with 0 once the reception ends. Prints "ready" when
// it waits for the offer; ends with 3 when the port does not open, 4 when the limit passes.
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"
#include "terminal/VantelApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: transfer_ui_peer PORT START_DIRECTORY [LIMIT_MS]\n");
        return 2;
    }
    const int limitMs = argc > 3 ? std::atoi(argv[3]) : 60000;

    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    boxes.onShow = [](const platform::RecordingMessageBoxes::Box& box) {
        std::fprintf(stderr, "message: %s\n", box.text.toUtf8().constData());
    };
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(QString::fromLocal8Bit(argv[2]));
    terminal::VantelApplication vantel(std::move(services));
    terminal::TForm1& form = vantel.mainWindow();

    form.ComboBox1->setEditText(QString::fromLocal8Bit(argv[1]));
    if (!form.portOpen()) return 3;
    form.PageControl1->setCurrentIndex(1);

    QWidget* receive = vantel.windows().Form5.get();
    auto* accept = receive->findChild<QPushButton*>(QStringLiteral("SpeedButton1"));
    bool accepted = false;
    int status = 4;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!accepted && receive->isVisible()) {
            accepted = true;
            accept->click();
        } else if (accepted && !receive->isVisible()) {
            std::printf("received\n");
            status = 0;
            QApplication::quit();
        }
    });
    watch.start(5);
    QTimer::singleShot(limitMs, &application, [] { QApplication::quit(); });
    std::printf("ready\n");
    std::fflush(stdout);
    QApplication::exec();
    std::fflush(stdout);
    return status;
}
