/*
 * Implements MessageBoxes twice. QtMessageBoxes maps the icon and button enums onto a modal
 * QMessageBox and maps the pressed button back to a BoxAnswer. RecordingMessageBoxes stores each
 * box and returns queued answers without showing anything.
 */
#include "platform/MessageBoxes.h"

#include <QMessageBox>

namespace platform {
namespace {

QMessageBox::Icon qtIcon(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Information:
        return QMessageBox::Information;
    case BoxIcon::Warning:
        return QMessageBox::Warning;
    case BoxIcon::Error:
        return QMessageBox::Critical;
    case BoxIcon::Question:
        return QMessageBox::Question;
    // None gives a box without an icon.
    case BoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons qtButtons(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case BoxButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    // Ok falls through to the single Ok button after the switch.
    case BoxButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

} // namespace

BoxAnswer QtMessageBoxes::show(QWidget* parent, const QString& caption, const QString& text, BoxIcon icon,
                               BoxButtons buttons) {
    QMessageBox box(qtIcon(icon), caption, text, qtButtons(buttons), parent);
    // exec runs a nested event loop until the box is closed; Ok, and any result not listed, maps
    // to BoxAnswer::Ok.
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return BoxAnswer::Cancel;
    case QMessageBox::Yes:
        return BoxAnswer::Yes;
    case QMessageBox::No:
        return BoxAnswer::No;
    default:
        return BoxAnswer::Ok;
    }
}

BoxAnswer RecordingMessageBoxes::show(QWidget*, const QString& caption, const QString& text, BoxIcon icon,
                                      BoxButtons buttons) {
    // The box is recorded before onShow runs, so the callback finds it as boxes.back().
    boxes.push_back(Box{caption, text, icon, buttons});
    if (onShow)
        onShow(boxes.back());
    // Answers are taken front to back, one per box. When they run out, a Yes/No box gets Yes and
    // any other Ok: answers {No} with two Yes/No boxes gives No, then Yes.
    if (!answers.empty()) {
        BoxAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    return buttons == BoxButtons::YesNo ? BoxAnswer::Yes : BoxAnswer::Ok;
}

// Only the texts of the recorded boxes, in the order shown.
std::vector<QString> RecordingMessageBoxes::texts() const {
    std::vector<QString> result;
    for (const Box& box : boxes)
        result.push_back(box.text);
    return result;
}

} // namespace platform
