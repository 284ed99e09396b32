// What the main window lends the parts built into it (the command lists and scripts, the file
// transfer and firmware, the line tests): the session, the console, the start folder, the
// message boxes, the clock, and the window itself as the parent of their dialogs and the owner
// of their timers; and the places on the window each part fills.
#pragma once

#include "platform/MessageBoxes.h"
#include "platform/StartDirectory.h"
#include "terminal/Console.h"
#include "terminal/Session.h"

#include <QDateTime>
#include <functional>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

namespace terminal {

struct PartContext {
    Session& session;
    Console& console;
    const platform::StartDirectory& startDirectory;
    platform::MessageBoxes& boxes;
    QWidget& window;
    std::function<QDateTime()> now;
};

// The first tab and the row under the screen: the lists and scripts fill the tab, the three
// modem application buttons send their commands, the gauge shows a script's progress.
struct CommandTabPlaces {
    QWidget* tab = nullptr;
    QPushButton* start = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* stop = nullptr;
    QProgressBar* gauge = nullptr;
};

// The file-transfer tab with its two time-out lists, and the programming tab; an upload
// disables the whole tab control.
struct TransferPlaces {
    QWidget* fileTab = nullptr;
    QComboBox* answerTimeout = nullptr;
    QComboBox* frameTimeout = nullptr;
    QWidget* programmingTab = nullptr;
    QTabWidget* pages = nullptr;
};

// The test tab with the two byte counters; the window counts every write into the second one.
struct TestTabPlaces {
    QWidget* tab = nullptr;
    QLineEdit* receivedCounter = nullptr;
    QLineEdit* sentCounter = nullptr;
};

struct MainWindowPlaces {
    CommandTabPlaces commands;
    TransferPlaces transfer;
    TestTabPlaces test;
};

// Hands the keyboard back to the terminal: no control of `window` keeps the focus.
void focusTerminal(QWidget& window);

// A plain message box with the program's title over the main window.
void showInformation(Console& console, const QString& text);

} // namespace terminal
