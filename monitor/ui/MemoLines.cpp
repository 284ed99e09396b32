#include "monitor/ui/MemoLines.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

namespace monitor {

int MemoLineCount(const QPlainTextEdit& memo) {
    const QTextDocument* doc = memo.document();
    return doc->blockCount() - (doc->lastBlock().text().isEmpty() ? 1 : 0);
}

void AddMemoLine(QPlainTextEdit& memo, const QString& line) {
    QTextCursor at(memo.document());
    at.movePosition(QTextCursor::End);
    // After a final line break the line goes in front of a new one; otherwise it starts one.
    const bool endsWithBreak = memo.document()->lastBlock().text().isEmpty();
    at.insertText(endsWithBreak ? line + '\n' : '\n' + line);
    memo.setTextCursor(at);
}

} // namespace monitor
