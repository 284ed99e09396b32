// TMainForm: codes typed into the memo and sent to the device.
#include "monitor/ui/Main.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "monitor/CommandTranslator.h"
#include "monitor/ui/MemoLines.h"
#include "platform/Cp1251.h"

namespace monitor {

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            Memo1KeyPress('\r');
    }
    // The key is not swallowed: an editable memo adds its line break after the handler.
    return QWidget::eventFilter(watched, event);
}

void TMainForm::Memo1KeyPress(char key) {
    if (key != '\r')
        return;
    QString line = Memo1->document()->lastBlock().text();
    line.remove('\n');
    line.remove('\r');
    TypedLine = cp1251::encode(line);
    const std::string command = TranslateCommand(TypedLine);
    if (!command.empty())
        SendText(command, 3);
    else
        AddMemoLine(*Memo1, QString::fromUtf8("Ошибка: ") + cp1251::decode(TypedLine));
    TypedLine.clear();
}

} // namespace monitor
