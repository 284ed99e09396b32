// The whole Vantel program in the benchmark's process, in a folder of its own with the
// directories it expects, on the system's real ports and with message boxes recorded.
#pragma once

#include "apps/vantel/VantelApplication.h"
#include "platform/MessageBoxes.h"
#include "serial/Port.h"
#include "terminal/OKVHyperTerminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace bench {

struct Program {
    QTemporaryDir dir;
    serial::SystemPortProvider ports;
    platform::RecordingMessageBoxes boxes;
    std::unique_ptr<terminal::VantelApplication> app;
    Program() {
        QDir(dir.path()).mkpath("Logs/WorkChar");
        QDir(dir.path()).mkpath("Config/ATComm");
        QFile setting(dir.filePath("Config/ATComm/ATList.nee"));
        if (setting.open(QIODevice::WriteOnly))
            setting.write("NoLoadATCommandList\r\nNoFile\r\n");
        terminal::VantelServices services;
        services.ports = &ports;
        services.boxes = &boxes;
        services.startDirectory = platform::StartDirectory(dir.path());
        app = std::make_unique<terminal::VantelApplication>(std::move(services));
    }
    terminal::TForm1& form() { return app->mainWindow(); }
};

} // namespace bench
