// A flat button whose caption is drawn as it stands: an "&" in it is a character, not the mark
// of a keyboard mnemonic (the panel's captions "at&d0", "at&d1", "at&w" show their "&").
#pragma once

#include <QPushButton>

namespace scripts_ui {

class PlainCaptionButton final : public QPushButton {
    Q_OBJECT
  public:
    PlainCaptionButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace scripts_ui
