/*
 * Sets up the AT script editor by giving EditorForm its own file label, the .ats save filter and
 * its extension.
 */
#include "scripts/ui/OKVComScript.h"

namespace scripts_ui {

TForm3::TForm3(const terminal::PartContext& context, const FileChooser& chooser)
    : EditorForm({"Form3", QStringLiteral("Имя файла"), QStringLiteral("файл скриптов АТ команд|*.ats"),
                  QStringLiteral("ats")},
                 context, chooser) {}

} // namespace scripts_ui
