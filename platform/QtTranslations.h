// Qt's own texts (file dialogs, standard buttons) in Russian, like the rest of both programs.
#pragma once

#include <QString>

class QCoreApplication;

namespace platform {

// Loads Qt's Russian catalogue (qtbase_ru) from Qt's translations directory and installs it in
// the application, which owns it. Returns false when the catalogue is not installed; the
// programs then go on with Qt's English texts.
bool installQtTranslations(QCoreApplication& application);

// Where installQtTranslations looks for the catalogue.
QString qtTranslationsDirectory();

} // namespace platform
