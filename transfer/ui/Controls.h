// Small builders for the controls of the transfer windows and tabs, placed at fixed positions
// like the rest of the program, and the quiet setters that show a core's values in them.
#pragma once

#include <QRect>
#include <QString>

#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace transfer_ui {

QLabel* addLabel(QWidget* parent, const QString& text, const QRect& geometry);
QLineEdit* addEdit(QWidget* parent, const char* name, const QRect& geometry, bool readOnly);
// A speed button: it never takes the keyboard focus, so typing still goes to the port.
QPushButton* addButton(QWidget* parent, const char* name, const QString& text, const QRect& geometry);
QProgressBar* addGauge(QWidget* parent, const char* name, const QRect& geometry, Qt::Orientation orientation);

// Sets the text only when it differs, so an edit in progress keeps its cursor.
void showText(QLineEdit* edit, const std::string& utf8);
// A gauge from 0 to `maximum` (a zero maximum shows an empty bar, not a busy one).
void showGauge(QProgressBar* gauge, int maximum, int position);
// Shows or hides a progress window as the core says; a window that appears takes the focus
// itself, so no field of it is being edited.
void followShown(QWidget* window, bool shown);

inline std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace transfer_ui
