// The memo as a list of lines, the way the monitor's log memo counts and adds them: a final
// line break does not start a line of its own, and an added line leaves the caret after it.
#pragma once

#include <QString>

class QPlainTextEdit;

namespace monitor {

int MemoLineCount(const QPlainTextEdit& memo);
void AddMemoLine(QPlainTextEdit& memo, const QString& line);

} // namespace monitor
