/*
 * Installs Qt's Russian qtbase catalogue from Qt's own translations directory into the
 * application.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform {

QString qtTranslationsDirectory() {
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

bool installQtTranslations(QCoreApplication& application) {
    // The programs speak Russian whatever the user's locale says.
    auto* translator = new QTranslator(&application);
    // The locale is fixed to Russian/Russia, so with prefix "_" the translator looks for a file
    // such as qtbase_ru in that directory.
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          qtTranslationsDirectory())) {
        // A translator that failed to load is deleted here rather than left owned by the
        // application unused.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace platform
