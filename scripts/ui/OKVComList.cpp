#include "scripts/ui/OKVComList.h"

namespace scripts_ui {

TForm2::TForm2(terminal::TForm1& form, const FileChooser& chooser)
    : EditorForm(
          {"Form2", QStringLiteral("Имя файла:"), QStringLiteral("Файл списка АТ команд|*.atl"), QStringLiteral("atl")},
          form, chooser) {}

} // namespace scripts_ui
