// TForm4: the ASCII view, one line per byte printed on the terminal screen.
#pragma once

#include <QWidget>

namespace terminal {

class AsciiLinesView;
class AsciiViewModel;

class TForm4 : public QWidget {
    Q_OBJECT
  public:
    TForm4(AsciiViewModel& lines, QWidget* parent = nullptr);
    AsciiLinesView* Memo1 = nullptr;
    void Memo1DblClick();

  private:
    AsciiViewModel& lines_;
};

} // namespace terminal
