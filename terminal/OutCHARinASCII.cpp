#include "terminal/OutCHARinASCII.h"

#include "terminal/AsciiViewModel.h"

#include <QListView>
#include <QEvent>

namespace terminal {

TForm4::TForm4(AsciiViewModel& lines, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint), lines_(lines) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Отображение вводимой информации в ASCII rjlf["));
    setFixedSize(115, 461);
    Memo1 = new QListView(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, 115, 461);
    Memo1->setModel(&lines_);
    Memo1->setUniformItemSizes(true); // only the visible rows are laid out and drawn
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Memo1->setSelectionMode(QAbstractItemView::NoSelection);
    Memo1->setStyleSheet(QStringLiteral("QListView { background: black; color: yellow; }"));
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(11);
    Memo1->setFont(font);
    Memo1->viewport()->installEventFilter(this); // a double click anywhere empties the view
    connect(&lines_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (isVisible()) Memo1->scrollToBottom();
    });
}

void TForm4::Memo1DblClick() { lines_.clearLines(); }

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        Memo1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace terminal
