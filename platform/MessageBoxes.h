// Modal message boxes. No code calls QMessageBox directly: windows take a MessageBoxes& so
// tests can record every box (caption, text, icon, in order) and answer it.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace platform {

enum class BoxIcon { None, Information, Warning, Error, Question };
enum class BoxAnswer { Ok, Cancel, Yes, No };
enum class BoxButtons { Ok, OkCancel, YesNo };

class MessageBoxes {
  public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button pressed.
    virtual BoxAnswer show(QWidget* parent, const QString& caption, const QString& text, BoxIcon icon = BoxIcon::None,
                           BoxButtons buttons = BoxButtons::Ok) = 0;
};

class QtMessageBoxes final : public MessageBoxes {
  public:
    BoxAnswer show(QWidget* parent, const QString& caption, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;
};

// Records each box and answers with the next queued answer (Ok / Yes by default).
class RecordingMessageBoxes final : public MessageBoxes {
  public:
    struct Box {
        QString caption;
        QString text;
        BoxIcon icon;
        BoxButtons buttons;
    };
    BoxAnswer show(QWidget* parent, const QString& caption, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;

    std::vector<Box> boxes;
    std::vector<BoxAnswer> answers;         // consumed front to back
    std::function<void(const Box&)> onShow; // runs while the "modal" box is up
    std::vector<QString> texts() const;
    void clear() { boxes.clear(); }
};

} // namespace platform
