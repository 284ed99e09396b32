// TForm2: the AT command list editor.
#pragma once

#include "scripts/ui/EditorForm.h"

namespace scripts_ui {

class TForm2 final : public EditorForm {
    Q_OBJECT
  public:
    TForm2(const terminal::PartContext& context, const FileChooser& chooser);
};

} // namespace scripts_ui
