// ZELview's INI file: the port tag, the window position and the extra ports, read with the
// keys the window uses. Checked: reading any file gives values, and what the window writes
// back on closing (tag and position) reads back the same.
#include "fuzz/FuzzSupport.h"

#include <QPoint>
#include <QSettings>
#include <QString>
#include <QStringList>

namespace {

const QString TagKey = QStringLiteral("TMainForm/CB_Port_Tag");
const QString PositionKey = QStringLiteral("TMainForm/NormPos");
const QString ExtraPortsKey = QStringLiteral("Ports/Extra");

// QSettings keeps parsed files by name within a process: a fresh name for each file.
QString freshFile(const char* stem) {
    static unsigned counter = 0;
    const std::filesystem::path path = fuzz::scratchDirectory() / (stem + std::to_string(counter++) + ".ini");
    return QString::fromStdString(path.string());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString readPath = freshFile("read");
    fuzz::writeFile(readPath.toStdString(), std::string_view(reinterpret_cast<const char*>(data), size));
    QString tag;
    QPoint position;
    QStringList extra;
    bool hasPosition = false;
    {
        QSettings ini(readPath, QSettings::IniFormat);
        hasPosition = ini.contains(PositionKey);
        position = ini.value(PositionKey).toPoint();
        tag = ini.value(TagKey).toString();
        extra = ini.value(ExtraPortsKey).toStringList();
    }
    for (const QString& port : extra)
        FUZZ_CHECK(port.size() <= static_cast<qsizetype>(size));
    FUZZ_CHECK(tag.size() <= static_cast<qsizetype>(size));
    FUZZ_CHECK(hasPosition || position == QPoint());

    const QString writePath = freshFile("write");
    {
        QSettings ini(writePath, QSettings::IniFormat);
        ini.setValue(PositionKey, position);
        ini.setValue(TagKey, tag);
    }
    {
        QSettings ini(writePath, QSettings::IniFormat);
        FUZZ_CHECK(ini.value(TagKey).toString() == tag);
        FUZZ_CHECK(ini.value(PositionKey).toPoint() == position);
    }
    std::filesystem::remove(readPath.toStdString());
    std::filesystem::remove(writePath.toStdString());
    return 0;
}
