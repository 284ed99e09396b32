/*
 * Sets up the AT command list editor by giving EditorForm the .atl file label, save filter and
 * extension.
 */
#include "scripts/ui/OKVComList.h"

namespace scripts_ui {

TForm2::TForm2(const terminal::PartContext& context, const FileChooser& chooser)
    : EditorForm(
          {"Form2", QStringLiteral("Имя файла:"), QStringLiteral("Файл списка АТ команд|*.atl"), QStringLiteral("atl")},
          context, chooser) {}

} // namespace scripts_ui
