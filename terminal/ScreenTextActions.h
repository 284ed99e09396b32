// What the user does with the screen's text: copy the selection or everything, paste the
// clipboard to the modem as if typed, find in the scroll-back, save it to a file. Reached from
// the screen's context menu and a few keys that type nothing (Ctrl+Insert, Shift+Insert, F3).
#pragma once

#include "terminal/ScreenText.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QWidget;

namespace platform {
class MessageBoxes;
}

namespace terminal {

class TForm1;
class TerminalBox;
class TerminalSurface;

// The save dialog's answer.
struct ScreenSaveChoice {
    QString path;
    FileEncoding encoding = FileEncoding::Utf8;
    bool withTimes = false;
};
struct ScreenSaveRequest {
    QString initialPath; // folder and suggested name
    QStringList filters; // the encodings and time choices, in ScreenSaveChoice order
};
using ScreenSaveChooser = std::function<std::optional<ScreenSaveChoice>(QWidget* parent, const ScreenSaveRequest&)>;
// The program's chooser: a modal QFileDialog whose file type says the encoding and the times.
std::optional<ScreenSaveChoice> chooseWithSaveDialog(QWidget* parent, const ScreenSaveRequest& request);

class ScreenTextActions : public QObject {
    Q_OBJECT
  public:
    ScreenTextActions(TForm1& form, TerminalSurface& surface, TerminalBox& box, platform::MessageBoxes& boxes,
                      std::function<QDateTime()> now, QString saveFolder);

    // The keys of this part; false for every other key, which stays the keyboard rule's.
    bool handleKey(QKeyEvent* event);
    QMenu* menu() const { return menu_; }

    void copy();
    void copyAll();
    void selectAll();
    void paste();
    void openFind();
    void closeFind();
    void findNext(bool forward);
    void save();

    ScreenSaveChooser chooseSaveFile = chooseWithSaveDialog;

  private:
    void buildFindBar(TerminalBox& box);
    void findFromStart();
    void showFound(const std::optional<ScreenFind::Found>& found, bool forward);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TForm1& form_;
    TerminalSurface& surface_;
    TerminalBox& box_;
    platform::MessageBoxes& boxes_;
    std::function<QDateTime()> now_;
    QString saveFolder_;
    QMenu* menu_ = nullptr;
    QWidget* findBar_ = nullptr;
    QLineEdit* findEdit_ = nullptr;
    QLabel* findStatus_ = nullptr;
    ScreenFind find_;
    std::optional<ScreenMatch> current_;
};

} // namespace terminal
