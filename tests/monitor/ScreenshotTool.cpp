// Not a test: draws the window in a few typical situations and saves PNG pictures of it,
// for the documentation. Usage: zelview_screenshots <output directory>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdio>

#include "tests/monitor/WindowFixture.h"

namespace {

// One picture to make; a null log leaves the window as it opens without pressing Start, and the
// port defaults to the fixture's PortA.
struct Scene {
    const char* file;
    const char* log;   // what the device printed
    const char* typed; // codes typed into the memo, each ended with Enter
    const char* port = monitor::test::PortA;
};

// The first scene is the bare start-up window; the last one lists a long by-id path as its port so
// the shortened port caption shows.
const Scene Scenes[] = {
    {"zelview-startup.png", nullptr, nullptr},
    {"zelview-insulation.png",
     "AT@02\r\r\nOK\r\nZEL> Velmo_ZEL_1.08a <ZEL\r\nZEL> VERSION_ATMEGA = 2.15 <ZEL\r\n"
     "ZEL> VERSION_HARD_ZEL = 1.00 <ZEL\r\nZEL> CONNECT ON <ZEL\r\n"
     "ZEL> GSM_Signal_Level = -75 <ZEL\r\nZEL> LINE 2 <ZEL\r\n"
     "ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL\r\n"
     "ZEL> MODE METER INSULATION RESISTANCE <ZEL\r\nZEL> Timer_Isol_Met_Start <ZEL\r\n"
     "ZEL> Rx = 1520.5 kOm ATTENTION <ZEL\r\n",
     "*22#"},
    {"zelview-external.png",
     "ZEL> CONNECT ON <ZEL\r\nZEL> GSM_Signal_Level = -100 <ZEL\r\nZEL> LINE 1 <ZEL\r\n"
     "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL\r\nZEL> MODE EXTERNAL DEVICE <ZEL\r\n"
     "ZEL> DT_HANG <ZEL\r\n",
     "*21#"},
    {"zelview-generator.png",
     "ZEL> GSM_Signal_Level = -113 <ZEL\r\nZEL> LINE 3 <ZEL\r\n"
     "ZEL> COMMUTATOR: SELECT *A+ground_and_B* <ZEL\r\nZEL> MODE GENERATOR ON <ZEL\r\n"
     "ZEL> F1_GEN=1020 Hz T_Gen1=250 ms P_Gen1=250 ms <ZEL\r\n"
     "ZEL> F2_GEN=2188 Hz T_Gen2=100 ms P_Gen2=400 ms <ZEL\r\n",
     "*33#"},
    {"zelview-danger.png",
     "ZEL> CONNECT ON <ZEL\r\nZEL> GSM_Signal_Level = -55 <ZEL\r\nZEL> LINE 2 <ZEL\r\n"
     "ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL\r\nZEL> MODE CMD_36 <ZEL\r\n"
     "ZEL> Rx = 12.5 kOm ALARM <ZEL\r\nZEL> Ue > 60 V <ZEL\r\n",
     "*36#", "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"},
};

} // namespace

// Returns 2 without an output directory, 1 as soon as a picture cannot be saved (skipping the
// remaining scenes), and 0 when all are written.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output directory>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Scene& scene : Scenes) {
        // A new fixture and window for each scene, so nothing shown in one picture carries into
        // the next.
        monitor::test::WindowFixture f({scene.port});
        monitor::TMainForm& w = f.open();
        w.show();
        if (scene.log) {
            w.ButtonStartClick();
            f.device(scene.log);
            // Four timer ticks let the window poll the device repeatedly and take in the scene's
            // log before the code is typed.
            for (int tick = 0; tick < 4; ++tick)
                w.Timer1Timer();
            // The code is typed into the memo and ended with Enter, as each scene's typed text
            // requires.
            QTest::keyClicks(w.Memo1, scene.typed);
            QTest::keyClick(w.Memo1, Qt::Key_Return);
        }
        if (!w.grab().save(out.filePath(scene.file)))
            return 1;
    }
    return 0;
}
