// TForm4: the ASCII view, one line per byte printed on the terminal screen.
#pragma once

#include <QWidget>

class QListView;

namespace terminal {

class AsciiViewModel;

class TForm4 : public QWidget {
    Q_OBJECT
public:
    TForm4(AsciiViewModel& lines, QWidget* parent = nullptr);
    QListView* Memo1 = nullptr;
    void Memo1DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AsciiViewModel& lines_;
};

} // namespace terminal
