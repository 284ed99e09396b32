// The maker shown in the caption and behind the logo. One place to change it.
#pragma once

#include <QString>

namespace terminal {

struct MakerInfo {
    QString name = QStringLiteral("Полевой сервис");
    QString webAddress = QStringLiteral("https://example.org/field-service");
};

inline const QString VersionText = QStringLiteral("Версия 4.01");

} // namespace terminal
