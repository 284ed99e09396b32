// TForm3: the AT script editor.
#pragma once

#include "scripts/ui/EditorForm.h"

namespace scripts_ui {

class TForm3 final : public EditorForm {
    Q_OBJECT
  public:
    TForm3(const terminal::PartContext& context, const FileChooser& chooser);
};

} // namespace scripts_ui
