/*
 * Converts between the core library's Windows-1251 byte strings and Qt strings, and changes combo
 * boxes from code inside a QSignalBlocker so none of their signals reach handlers.
 */
#include "scripts/ui/WidgetText.h"

#include "platform/Cp1251.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QSignalBlocker>

namespace scripts_ui {

QString fromBytes(std::string_view bytes) {
    return cp1251::decode(bytes);
}

std::string toBytes(const QString& text) {
    return cp1251::encode(text);
}

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QStringList fromByteLines(const std::vector<std::string>& lines) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        out.push_back(fromBytes(line));
    return out;
}

QString memoText(const QPlainTextEdit* memo) {
    QString text = memo->document()->toRawText();
    // Changed in place through the reference; each replaced character is one QChar, so the length
    // and all other characters stay as they were.
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        // Paragraph and line separators, and the marks of frame starts and ends.
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator || u == 0xfdd0 || u == 0xfdd1)
            c = u'\n';
    }
    return text;
}

void setShownText(QComboBox* box, const QString& text) {
    const QSignalBlocker quiet(box);
    box->setEditText(text);
}

void replaceEntries(QComboBox* box, const QStringList& entries) {
    const QSignalBlocker quiet(box);
    const QString shown = box->currentText();
    box->clear();
    box->addItems(entries);
    // Index -1 leaves no entry selected, so an entry equal to the old text is not picked; the edit
    // text is then put back, so "AT+CSQ" stays shown after the list is swapped.
    box->setCurrentIndex(-1);
    box->setEditText(shown);
}

void emptyBox(QComboBox* box) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->setEditText(QString());
}

} // namespace scripts_ui
