// The exchange table as a CSV file for a spreadsheet: UTF-8 with a byte-order mark (so a
// spreadsheet opened on a Russian desktop reads the Cyrillic right), fields separated by ';'
// (the list separator where the decimal mark is a comma), every field quoted, a quote inside
// doubled, lines ended by CR LF. A field may hold line breaks (the answer lines, one per line).
//
// Plain functions; any thread.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace analyser_ui {

// The header line's names, in column order.
QStringList csvHeader();
// One field, quoted.
QString csvField(const QString& text);
// The whole file: the mark, the header and one line per record (each as many fields as the header).
QByteArray csvFile(const std::vector<QStringList>& records);

} // namespace analyser_ui
