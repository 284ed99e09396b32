// An editable list whose typed text takes effect only when the user confirms it: Enter, or
// leaving the box. A choice from the drop-down (mouse or arrow keys) and a text the program sets
// as a whole take effect at once. So typing "/dev/ttyUSB0" opens one port, not "/", "/d", ...
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;

namespace terminal {

class ConfirmedListInput : public QObject {
    Q_OBJECT
  public:
    // apply runs with the list's text; the list's own prompt text (if any) is selected on a click
    // so that typing replaces it.
    ConfirmedListInput(QComboBox* box, std::function<void(const QString&)> apply, QString prompt = {});

    bool pending() const { return pending_; } // typed, not yet confirmed

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void textChanged(const QString& text);
    void confirm();

    QComboBox* box_;
    QLineEdit* edit_; // the box's own line edit, set once
    std::function<void(const QString&)> apply_;
    QString prompt_;
    bool pending_ = false;
};

} // namespace terminal
