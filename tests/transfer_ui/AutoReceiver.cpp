/*
 * Runs a whole receiving application inside the existing QApplication and plays the user for one
 * incoming transfer. It sets the port name, waits up to 15 s while the port is opening, then
 * switches to the second tab. A 5 ms timer then presses the accept button the first time the
 * receive window is visible. Once that window hides again, it prints "received" and quits with
 * status 0. A single-shot timer quits after limitMs, leaving status 4; status 3 means the port did
 * not open.
 */
#include "AutoReceiver.h"
#include "tests/support/Child.h"

#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

namespace transfer_ui_test {

int runAutoReceiver(const QString& port, const QString& startDirectory, int limitMs) {
    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    // Each message box is echoed to stderr so whoever runs this process can see why a reception
    // failed.
    boxes.onShow = [](const platform::RecordingMessageBoxes::Box& box) {
        std::fprintf(stderr, "message: %s\n", box.text.toUtf8().constData());
    };
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(startDirectory);
    terminal::VantelApplication vantel(std::move(services));
    terminal::TForm1& form = vantel.mainWindow();

    test_support::child<QComboBox>(form, "ComboBox1")->setEditText(port);
    // A network port opens on a thread of its own.
    QElapsedTimer opening;
    opening.start();
    while (form.session().opening() && opening.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!form.session().isOpen())
        return 3;
    test_support::child<QTabWidget>(form, "PageControl1")->setCurrentIndex(1);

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
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QApplication::quit(); });
    limit.start(limitMs);
    std::printf("ready\n");
    // Flushing makes "ready" reach a reading process before the event loop starts.
    std::fflush(stdout);
    QApplication::exec();
    std::fflush(stdout);
    return status;
}

} // namespace transfer_ui_test
