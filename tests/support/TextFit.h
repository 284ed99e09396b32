// Whether the texts a window shows fit their widgets at the fonts installed on this machine.
// Header-only, for the window tests of both programs.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vz_test {

// The room a text needs and the room its widget gives it, in pixels.
struct TextRoom {
    // Widths in `need` and `room`, heights in `needHeight` and `roomHeight`; when both heights are
    // 0 the height check always passes.
    QString text;
    int need = 0;
    int room = 0;
    int needHeight = 0;
    int roomHeight = 0;
};

// For "outside its parent", `need` and `room` are both 0 and describe leaves them out.
struct Misfit {
    std::string widget; // object name and class
    std::string text;
    int need;
    int room;
    std::string what; // "width", "height" or "outside its parent"
};

// Multi-line text is as wide as its widest line: "ab\nabcd" is measured by "abcd". Empty text
// gives 0.
inline int textWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// One font height per line: "a\nb" needs twice metrics.height(), and a trailing line feed adds
// another line.
inline int textHeight(const QFontMetrics& metrics, const QString& text) {
    return metrics.height() * static_cast<int>(text.count(QLatin1Char('\n')) + 1);
}

// The text of the usual widgets and their room; nothing for widgets that show no text of
// their own or whose text scrolls (editable fields).
inline std::optional<TextRoom> standardRoom(const QWidget* widget) {
    const QFontMetrics metrics(widget->font());
    const QStyle* style = widget->style();
    if (auto* label = qobject_cast<const QLabel*>(widget)) {
        // Empty labels show nothing, while wrapped or rich text is laid out differently from the
        // single-run measure used here, so all three are skipped.
        if (label->text().isEmpty() || label->wordWrap() || label->textFormat() == Qt::RichText)
            return std::nullopt;
        // The label's margin comes off each side of the contents rectangle; a negative indent
        // counts as none.
        const QRect area =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const int indent = label->indent() > 0 ? label->indent() : 0;
        return TextRoom{label->text(), textWidth(metrics, label->text()), area.width() - indent,
                        textHeight(metrics, label->text()), area.height()};
    }
    // Check boxes and radio buttons are QAbstractButtons too, so they must be matched before the
    // general button case, or they would get its frame rule instead of their indicator.
    if (auto* check = qobject_cast<const QCheckBox*>(widget)) {
        // The indicator and its spacing are added to what the text needs, and the whole widget's
        // width is its room.
        const int box = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget);
        return TextRoom{check->text(), textWidth(metrics, check->text()) + box, check->width(), metrics.height(),
                        check->height()};
    }
    if (auto* radio = qobject_cast<const QRadioButton*>(widget)) {
        const int box = style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget) +
                        style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, widget);
        return TextRoom{radio->text(), textWidth(metrics, radio->text()) + box, radio->width(), metrics.height(),
                        radio->height()};
    }
    // Text that is empty after trimming is skipped. The room loses the frame on both sides and 4
    // more pixels in width, and the frame on both sides in height.
    if (auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        if (button->text().trimmed().isEmpty())
            return std::nullopt;
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
        const QString text = button->text().trimmed();
        return TextRoom{text, textWidth(metrics, text), button->width() - 2 * frame - 4, metrics.height(),
                        button->height() - 2 * frame};
    }
    if (auto* group = qobject_cast<const QGroupBox*>(widget)) {
        if (group->title().isEmpty())
            return std::nullopt;
        // The room is the width of the frame rectangle the style computes for a box with this
        // title and alignment; the text needs 8 pixels beyond its own width.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.textAlignment = group->alignment();
        const QRect frame = style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group);
        // Both heights are 0, so a group title is checked for width only.
        return TextRoom{group->title(), textWidth(metrics, group->title()) + 8, frame.width(), 0, 0};
    }
    // Editable fields scroll their text, so only read-only fields with text are measured; their
    // room also loses the text margins.
    if (auto* field = qobject_cast<const QLineEdit*>(widget)) {
        if (!field->isReadOnly() || field->text().isEmpty())
            return std::nullopt;
        const QMargins margins = field->textMargins();
        const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, widget);
        return TextRoom{field->text(), textWidth(metrics, field->text()),
                        field->width() - 2 * frame - 4 - margins.left() - margins.right(), metrics.height(),
                        field->height()};
    }
    // A non-editable combo box is measured against the edit-field rectangle the style gives for
    // its current text.
    if (auto* box = qobject_cast<const QComboBox*>(widget)) {
        if (box->isEditable())
            return std::nullopt;
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        option.currentText = box->currentText();
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box);
        return TextRoom{box->currentText(), textWidth(metrics, box->currentText()), field.width(), metrics.height(),
                        field.height()};
    }
    // Any other kind has no text of its own here, but its children are still visited by
    // collectMisfits.
    return std::nullopt;
}

// A window's own widget kinds: the text they show and its room, or nothing to use the
// standard rules.
using CustomRoom = std::function<std::optional<TextRoom>(const QWidget*)>;

// The name reads "objectName (ClassName)". The custom rule is asked first, and the standard rules
// only when it gives nothing. Width and height are checked on their own, so one widget can add two
// misfits.
inline void collectMisfits(const QWidget* widget, const CustomRoom& custom, std::vector<Misfit>& out) {
    const std::string name = widget->objectName().toStdString() + " (" + widget->metaObject()->className() + ")";
    std::optional<TextRoom> room = custom ? custom(widget) : std::nullopt;
    if (!room)
        room = standardRoom(widget);
    if (room) {
        if (room->need > room->room)
            out.push_back({name, room->text.toStdString(), room->need, room->room, "width"});
        if (room->needHeight > room->roomHeight)
            out.push_back({name, room->text.toStdString(), room->needHeight, room->roomHeight, "height"});
    }
    // A text widget that reaches beyond its parent is cut by it.
    const QWidget* parent = widget->parentWidget();
    // Only widgets that show text are checked; windows are skipped because their geometry is not
    // in their parent's coordinates.
    if (room && parent && !widget->isWindow() && !parent->rect().contains(widget->geometry()))
        out.push_back({name, room->text.toStdString(), 0, 0, "outside its parent"});
    // The parts of composite widgets are theirs to arrange.
    if (qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QComboBox*>(widget) ||
        qobject_cast<const QLineEdit*>(widget))
        return;
    // Hidden widgets and separate windows are skipped together with everything under them;
    // composite widgets have already returned above.
    for (const QObject* object : widget->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && !child->isWindow() && !child->isHidden())
            collectMisfits(child, custom, out);
    }
}

// Every shown widget of `window` whose text does not fit.
inline std::vector<Misfit> misfits(const QWidget* window, const CustomRoom& custom = {}) {
    // The window itself is checked too, except for reaching outside a parent.
    std::vector<Misfit> out;
    collectMisfits(window, custom, out);
    return out;
}

// One indented line per misfit, such as `ok (QPushButton): "OK" width needs 40, has 32`.
inline std::string describe(const std::vector<Misfit>& list) {
    std::string text;
    for (const Misfit& m : list)
        text +=
            "  " + m.widget + ": \"" + m.text + "\" " + m.what +
            (m.what == "outside its parent" ? ""
                                            : " needs " + std::to_string(m.need) + ", has " + std::to_string(m.room)) +
            "\n";
    return text;
}

} // namespace vz_test
