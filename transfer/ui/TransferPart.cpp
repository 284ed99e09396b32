// TransferPart: the cores, the main window's hooks, the two windows and the refresh of every
// control from the cores' values.
#include "transfer/ui/TransferPart.h"

#include "terminal/ConfirmedListInput.h"
#include "terminal/VantelWindows.h"
#include "transfer/ui/AnswererTap.h"
#include "transfer/ui/Controls.h"
#include "transfer/ui/QweryFile.h"
#include "transfer/ui/SendFile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace transfer_ui {
namespace {

std::filesystem::path baseDirectory(const terminal::PartContext& context) {
    return std::filesystem::path(utf8(context.startDirectory.path()));
}

} // namespace

TransferPart::TransferPart(const terminal::PartContext& context, const terminal::TransferPlaces& places)
    : context_(context), places_(places), timers_(context.window),
      fileTab_(places.fileTab, places.answerTimeout, places.frameTimeout), programmingTab_(places.programmingTab),
      // The cores write as the part that holds the exchange while they run.
      files_(
          transfer::Host{&context.console.asOwner(terminal::ReceiveMode::FileTransfer), [this] { refreshTransfer(); }},
          timers_, clock_, baseDirectory(context)),
      loader_(transfer::Host{&context.console.asOwner(terminal::ReceiveMode::Programming),
                             [this] { refreshProgramming(); }},
              timers_, baseDirectory(context)),
      group_(loader_,
             transfer::Host{&context.console.asOwner(terminal::ReceiveMode::Programming),
                            [this] { refreshProgramming(); }},
             timers_) {
    subscribe();
    connectFileTab();
    connectProgrammingTab();
}

TransferPart::~TransferPart() {
    // The main window outlives the part: nothing of it may call in here any more.
    context_.window.removeEventFilter(&guard_);
}

void TransferPart::subscribe() {
    terminal::Session& session = context_.session;
    subscriptions_.push_back(session.subscribe(
        terminal::ReceiveMode::FileTransfer,
        [this](const std::uint8_t* bytes, std::size_t count) { files_.processInput(bytes, count); },
        [this] { files_.enterTab(); }));
    subscriptions_.push_back(session.subscribe(
        terminal::ReceiveMode::Programming,
        [this](const std::uint8_t* bytes, std::size_t count) { loader_.processInput(bytes, count); },
        [this] { loader_.enterTab(); }));
    subscriptions_.push_back(session.attachTap(std::make_shared<AnswererTap>(loader_.answerer())));
    subscriptions_.push_back(session.whenPortLost([this] { portLost(); }));
    guard_.onClose = [this] { closing(); };
    context_.window.installEventFilter(&guard_);
}

std::unique_ptr<QWidget> TransferPart::createForm5() {
    auto window = std::make_unique<TForm5>(context_.window.font());
    form5_ = window.get();
    // The elapsed-time timer belongs to its window.
    if (QTimer* timer = timers_.find(QStringLiteral("TimerReseiveFile")))
        timer->setParent(window.get());
    QObject::connect(window->SpeedButton1, &QPushButton::clicked, &guard_, [this] { AcceptFile(); });
    QObject::connect(window->SpeedButton2, &QPushButton::clicked, &guard_, [this] { RefuseFile(); });
    QObject::connect(window->Edit1, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { files_.receiver().setNameText(utf8(text)); });
    QObject::connect(window->Edit2, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { files_.receiver().setSizeText(utf8(text)); });
    window->showState(files_.receiver().window());
    return window;
}

std::unique_ptr<QWidget> TransferPart::createForm6() {
    auto window = std::make_unique<TForm6>(context_.window.font());
    form6_ = window.get();
    if (QTimer* timer = timers_.find(QStringLiteral("TimerTimeSendFile")))
        timer->setParent(window.get());
    QObject::connect(window->SpeedButton1, &QPushButton::clicked, &guard_, [this] { CancelSending(); });
    window->showState(files_.sender().window());
    return window;
}

void TransferPart::attach(terminal::VantelWindows&) {
    refreshTransfer();
    refreshProgramming();
}

void TransferPart::connectFileTab() {
    QObject::connect(fileTab_.SpeedButton11, &QPushButton::clicked, &guard_, [this] { ChooseSendFile(); });
    QObject::connect(fileTab_.SpeedButton12, &QPushButton::clicked, &guard_, [this] { SpeedButton12Click(); });
    QObject::connect(fileTab_.SpeedButton13, &QPushButton::clicked, &guard_, [this] { ShowTransferLog(); });
    QObject::connect(fileTab_.Edit5, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { files_.sender().setFileText(utf8(text)); });
    QObject::connect(fileTab_.Edit6, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { files_.sender().setSizeText(utf8(text)); });
    // A typed time-out takes effect on Enter or on leaving the box, so clearing the box to type a
    // new number raises no conversion error half-way.
    confirmTypedValue(fileTab_.ComboBox7, [this](const QString& text) { ComboBox7Change(text); });
    confirmTypedValue(fileTab_.ComboBox8, [this](const QString& text) { ComboBox8Change(text); });
}

void TransferPart::confirmTypedValue(QComboBox* box, std::function<void(const QString&)> apply) {
    auto* input = new terminal::ConfirmedListInput(box, std::move(apply));
    // The box outlives this part; its input must not call into a part that is gone.
    QObject::connect(&guard_, &QObject::destroyed, input, [input] { delete input; });
}

void TransferPart::connectProgrammingTab() {
    ProgrammingTab& tab = programmingTab_;
    QObject::connect(tab.SpeedButton14, &QPushButton::clicked, &guard_, [this] { ChooseFirmwareFile(); });
    QObject::connect(tab.SpeedButton15, &QPushButton::clicked, &guard_, [this] { StartFlashing(); });
    QObject::connect(tab.SpeedButton17, &QPushButton::clicked, &guard_, [this] { AddGroupFile(); });
    QObject::connect(tab.SpeedButton18, &QPushButton::clicked, &guard_, [this] { RemoveTickedFiles(); });
    QObject::connect(tab.SpeedButton16, &QPushButton::clicked, &guard_, [this] { StartGroup(); });
    QObject::connect(tab.Edit7, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { loader_.setFileText(utf8(text)); });
    QObject::connect(tab.Edit8, &QLineEdit::textEdited, &guard_,
                     [this](const QString& text) { loader_.setSizeText(utf8(text)); });
}

void TransferPart::holdExchange(terminal::Subscription& claim, bool running, terminal::ReceiveMode owner) {
    if (!running)
        claim.reset();
    else if (!claim)
        claim = context_.session.connection().claim(owner);
}

void TransferPart::refreshTransfer() {
    holdExchange(transferClaim_, files_.sender().window().shown || files_.receiver().receiving(),
                 terminal::ReceiveMode::FileTransfer);
    fileTab_.showState(files_.sender().tab());
    if (form6_)
        form6_->showState(files_.sender().window());
    if (form5_)
        form5_->showState(files_.receiver().window());
}

void TransferPart::refreshProgramming() {
    holdExchange(uploadClaim_, loader_.flashing() || group_.running(), terminal::ReceiveMode::Programming);
    programmingTab_.showState(loader_.tab());
    // No tab and no control on any tab while an upload runs; the menu stays usable.
    places_.pages->setEnabled(loader_.tab().pageControlEnabled);
}

void TransferPart::portLost() {
    std::vector<std::string> messages = files_.portLost();
    // The loader first: a file of a group under way ends the group through it.
    messages.push_back(loader_.portLost());
    messages.push_back(group_.portLost());
    std::erase_if(messages, [](const std::string& message) { return message.empty(); });
    refreshTransfer();
    refreshProgramming();
    if (messages.empty())
        return;
    // Shown once every part has stopped what used the port: a box's own event loop must not
    // let another part's timers go on meanwhile, nor see the port opened again under them.
    QMetaObject::invokeMethod(
        &guard_,
        [this, messages] {
            for (const std::string& message : messages)
                context_.console.showMessage(terminal::information(message));
        },
        Qt::QueuedConnection);
}

void TransferPart::closing() {
    // The program ends: nothing may fire between the port's release and the part's end.
    timers_.stopAll();
    files_.sender().cancelSending();
}

} // namespace transfer_ui
