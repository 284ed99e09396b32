// The file-transfer and firmware part of Vantel: the tabs "ПЕРЕДАЧА ФАЙЛОВ" and
// "ПРОГРАММИРОВАНИЕ МОДЕМА" on the main window, and the windows TForm5 and TForm6, bound to the
// plain cores FileTransfer, FirmwareLoader and FirmwareGroup. All on the main thread, but for
// the XMODEM answer, which the loader's answerer writes from the reading thread. While a file
// is sent or received, or an upload runs, the part holds the exchange: other writers are
// refused and the receive mode stays its own. When the port's device goes away, a send, a
// reception, an upload or a group ends with its message and nothing of it resumes when the
// port opens again.
#pragma once

#include "terminal/PartContext.h"
#include "transfer/FileTransfer.h"
#include "transfer/FirmwareGroup.h"
#include "transfer/FirmwareLoader.h"
#include "transfer/ui/CloseWatch.h"
#include "transfer/ui/FileChooser.h"
#include "transfer/ui/FileTransferTab.h"
#include "transfer/ui/ProgrammingTab.h"
#include "transfer/ui/QtTimers.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace terminal {
struct VantelWindows;
}

namespace transfer_ui {

class TForm5;
class TForm6;

class TransferPart {
  public:
    // Builds the controls of both tabs and subscribes to the session's receive modes and tab
    // changes; runs before the main window's start-up.
    TransferPart(const terminal::PartContext& context, const terminal::TransferPlaces& places);
    ~TransferPart();
    TransferPart(const TransferPart&) = delete;
    TransferPart& operator=(const TransferPart&) = delete;

    std::unique_ptr<QWidget> createForm5();
    std::unique_ptr<QWidget> createForm6();
    // Called once every window exists.
    void attach(terminal::VantelWindows& windows);

    // Shows the open dialogs of both tabs; tests put a scripted answer here.
    FileChooser chooseFile = chooseWithOpenDialog;

    // The file-transfer tab and its windows.
    void ChooseSendFile();     // "Выбрать файл"
    void SpeedButton12Click(); // "Передать файл"
    void ShowTransferLog();    // "Просмотр протокола передачи последнего файла"
    void ComboBox7Change(const QString& text);
    void ComboBox8Change(const QString& text);
    void AcceptFile();    // "Принять"
    void RefuseFile();    // "Отмена" of the receive window
    void CancelSending(); // "Отмена " of the send window

    // The programming tab.
    void ChooseFirmwareFile(); // "Выбрать файл"
    void StartFlashing();      // "Прошить"
    void AddGroupFile();       // "Добавить"
    void RemoveTickedFiles();  // "Удалить"
    void StartGroup();         // "Прошить группу файлов"

    transfer::FileTransfer& fileTransfer() { return files_; }
    // The cores' timers that are running now, by name.
    QStringList runningTimers() const { return timers_.running(); }
    transfer::FirmwareLoader& loader() { return loader_; }
    FileTransferTab& fileTab() { return fileTab_; }
    ProgrammingTab& programmingTab() { return programmingTab_; }

  private:
    void subscribe();
    void connectFileTab();
    void confirmTypedValue(QComboBox* box, std::function<void(const QString&)> apply);
    void connectProgrammingTab();
    void refreshTransfer();
    void refreshProgramming();
    void closing();
    void portLost();
    std::optional<std::filesystem::path> choose(const char* dialog, const QString& filter);

    void holdExchange(terminal::Subscription& claim, bool running, terminal::ReceiveMode owner);

    terminal::PartContext context_;
    terminal::TransferPlaces places_;
    QtTimerFactory timers_;
    transfer::SteadyClock clock_;
    FileTransferTab fileTab_;
    ProgrammingTab programmingTab_;
    transfer::FileTransfer files_;
    transfer::FirmwareLoader loader_;
    transfer::FirmwareGroup group_;
    QPointer<TForm5> form5_;
    QPointer<TForm6> form6_;
    std::vector<terminal::Subscription> subscriptions_;
    terminal::Subscription transferClaim_; // while a file goes either way
    terminal::Subscription uploadClaim_;   // while an upload or a group runs
    CloseWatch guard_;                     // last: its connections end before anything else goes
};

} // namespace transfer_ui
