// The receiving Vantel of the test that sends a file to another process:
//   transfer_ui_peer PORT START_DIRECTORY [LIMIT_MS]
#include "AutoReceiver.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: transfer_ui_peer PORT START_DIRECTORY [LIMIT_MS]\n");
        return 2;
    }
    const int limitMs = argc > 3 ? std::atoi(argv[3]) : 60000;
    return transfer_ui_test::runAutoReceiver(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), limitMs);
}
