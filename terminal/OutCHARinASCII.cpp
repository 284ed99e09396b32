/*
 * Shows the ASCII view in its own fixed-size top-level window. One AsciiLinesView fills the window
 * and draws the lines of an AsciiViewModel that the window only borrows and never owns; a double
 * click empties that model.
 */
#include "terminal/OutCHARinASCII.h"

#include "terminal/AsciiLinesView.h"
#include "terminal/AsciiViewModel.h"

namespace terminal {

TForm4::TForm4(AsciiViewModel& lines, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), lines_(lines) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Отображение вводимой информации в ASCII rjlf["));
    setFixedSize(115, 461);
    Memo1 = new AsciiLinesView(lines_, this);
    Memo1->setGeometry(0, 0, 115, 461);
    Memo1->onDoubleClick = [this] { Memo1DblClick(); }; // a double click anywhere empties the view
}

void TForm4::Memo1DblClick() {
    lines_.clearLines();
}

} // namespace terminal
