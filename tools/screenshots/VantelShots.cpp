// Draws Vantel offscreen in a few typical states and saves PNG pictures for the documentation:
// vantel-shots <output folder>
#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/VirtualCable.h"
#include "terminal/OKVHyperTerminal.h"
#include "tests/support/Child.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Runs a local event loop for ms milliseconds so that queued timers, port reads and repaints take
// effect before the next step.
void settle(int ms = 100) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    // The temporary directory, with its Logs/WorkChar folder, is Vantel's start directory, so
    // nothing is written to a real one; it is removed when dir goes out of scope.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Logs/WorkChar");
    auto cable = serial::VirtualCable::create("/dev/ttyUSB0", "modem");
    serial::VirtualPortProvider ports;
    // The port list Vantel sees holds only /dev/ttyUSB0, backed by the cable.
    ports.add("/dev/ttyUSB0", cable, 0);
    platform::RecordingMessageBoxes boxes;
    terminal::VantelServices services;
    services.ports = &ports;
    services.boxes = &boxes;
    services.startDirectory = platform::StartDirectory(dir.path());
    terminal::VantelApplication vantel(std::move(services));
    auto& form = vantel.mainWindow();
    form.show();
    // Port and speed are typed into the form before Timer1Timer is called directly, instead of
    // waiting for the timer to fire.
    test_support::child<QComboBox>(form, "ComboBox1")->setEditText("/dev/ttyUSB0");
    test_support::child<QComboBox>(form, "ComboBox2")->setEditText("115200");
    cable->setModemLines(0, {true, true, false, true});
    form.Timer1Timer();
    // Each answer echoes its command and then gives the reply and OK; it is injected as received
    // data, and settle(300) lets the form process it before the first picture.
    const std::string answers =
        "AT\r\r\nOK\r\nATI\r\r\nGSM MODEM 4.01\r\n\r\nOK\r\nAT+CSQ\r\r\n+CSQ: 21,0\r\n\r\nOK\r\n"
        "AT+CREG?\r\r\n+CREG: 0,1\r\n\r\nOK\r\n";
    cable->inject(0, std::vector<std::uint8_t>(answers.begin(), answers.end()));
    settle(300);
    form.grab().save(out + "/vantel-terminal.png");
    // Tabs 1 to 3 are saved as vantel-tab2.png to vantel-tab4.png; tab 0 is already in
    // vantel-terminal.png.
    for (int tab = 1; tab < 4; ++tab) {
        test_support::child<QTabWidget>(form, "PageControl1")->setCurrentIndex(tab);
        settle();
        form.grab().save(out + QStringLiteral("/vantel-tab%1.png").arg(tab + 1));
    }
    return 0;
}
