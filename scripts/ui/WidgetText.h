// Small helpers shared by the windows of this part: component names, Windows-1251 texts at the
// widget boundary, and combo boxes filled from code without running their change handlers.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace scripts_ui {

// Names a component: the objectName is the member's name, so tests find it with findChild.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Texts of the core library: file and port bytes are Windows-1251, the program's own texts UTF-8.
QString fromBytes(std::string_view bytes);
std::string toBytes(const QString& text);
QString fromUtf8(std::string_view text);
QStringList fromByteLines(const std::vector<std::string>& lines);

// The text of a multi-line field with LF between lines. Unlike toPlainText() it keeps no-break
// spaces (byte 0xA0 of the code page), so a file's text comes back unchanged.
QString memoText(const QPlainTextEdit* memo);

// Sets the shown text of an editable combo box; its change handler does not run.
void setShownText(QComboBox* box, const QString& text);
// Replaces the entries; the shown text stays as it was and the change handler does not run.
void replaceEntries(QComboBox* box, const QStringList& entries);
// Removes entries and text; the change handler does not run.
void emptyBox(QComboBox* box);

} // namespace scripts_ui
