#include "scripts/ui/OKVComScript.h"

namespace scripts_ui {

TForm3::TForm3(terminal::TForm1& form, const FileChooser& chooser)
    : EditorForm({"Form3", QStringLiteral("Имя файла"), QStringLiteral("файл скриптов АТ команд|*.ats"),
                  QStringLiteral("ats")},
                 form, chooser) {}

} // namespace scripts_ui
