/*
 * Ties the analyser, its feed, the table model and the signal series to the session and the
 * exchange window. The constructor subscribes to writes and to received chunks, and the feed's
 * wake posts a drain to home_ on the GUI thread. The refresh timer, faster while the window is
 * shown, drains the feed and passes the analyser's changes to the series, and to the table while
 * shown. A query tick checks SignalQuery against the session state, writes the command through the
 * console and records it as sent.
 */
#include "analyser/ui/ExchangePart.h"

#include "analyser/ui/FormExchange.h"

#include <QEvent>
#include <QTimer>
#include <limits>

namespace analyser_ui {

using terminal::ReceiveMode;

namespace {
// 250 ms gives four refreshes a second while shown; 1000 ms gives one while hidden.
constexpr int ShownRefreshMs = 250;
constexpr int HiddenRefreshMs = 1000;

// Hides the exchange window when the main window closes, as the main window hides its others.
class CloseFollower : public QObject {
  public:
    CloseFollower(QObject* parent, std::function<void()> closed) : QObject(parent), closed_(std::move(closed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close)
            closed_();
        // The base filter returns false, so the close event still reaches the main window.
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> closed_;
};
// Only the modem dialogue is analysed: not what the transfer or the upload writes, nor anything
// written while their tabs or the line tests' are chosen.
bool feedsWrite(const terminal::Session& session, ReceiveMode as) {
    // A write tagged as a transfer or programming is never fed, whatever the session mode.
    if (as == ReceiveMode::FileTransfer || as == ReceiveMode::Programming)
        return false;
    const ReceiveMode mode = session.mode();
    return mode == ReceiveMode::Terminal || mode == ReceiveMode::ScriptLog;
}
} // namespace

// analyser_ is declared before feed_, so it exists when the feed takes a reference to it.
ExchangePart::ExchangePart(const terminal::PartContext& context, Options options)
    : context_(context), options_(std::move(options)), feed_(analyser_, options_.clock),
      home_(std::make_unique<QObject>()) {
    time_ = TimeScale(context_.now(), options_.clock());
    table_.setTimeScale(time_);
    refreshTimer_ = new QTimer(home_.get());
    refreshTimer_->setObjectName(QStringLiteral("TimerExchangeRefresh"));
    QObject::connect(refreshTimer_, &QTimer::timeout, home_.get(), [this] { refresh(); });
    // The timer starts at the hidden rate; windowShown speeds it up.
    refreshTimer_->start(HiddenRefreshMs);
    auto* follower = new CloseFollower(home_.get(), [this] {
        if (form_)
            form_->hide();
    });
    // The follower is a child of home_, so it is deleted along with it.
    context_.window.installEventFilter(follower);
    subscribe();
}

ExchangePart::~ExchangePart() {
    // The wake is emptied first, so no writing thread posts another drain to a part that is going.
    // The subscription handles are then dropped before any member is destroyed.
    feed_.setWake({});
    subscriptions_.clear();
}

void ExchangePart::subscribe() {
    QObject* home = home_.get();
    // The drain is queued to home_, so it runs on the GUI thread. A call still queued when home_
    // is deleted does not run.
    feed_.setWake([this, home] {
        QMetaObject::invokeMethod(
            home, [this] { feed_.drain(); }, Qt::QueuedConnection);
    });
    subscriptions_.push_back(context_.session.connection().observeWrites(
        // A write may still be in here after this part has gone: it touches only the session,
        // which outlives the part, and the queue it co-owns.
        [session = &context_.session, write = feed_.writer()](const std::uint8_t* data, std::size_t count,
                                                              ReceiveMode as) {
            if (feedsWrite(*session, as))
                write(data, count);
        }));
    // Received chunks are taken only in the two dialogue modes, matching feedsWrite.
    for (ReceiveMode mode : {ReceiveMode::Terminal, ReceiveMode::ScriptLog})
        subscriptions_.push_back(context_.session.subscribe(
            mode, [this](const std::uint8_t* bytes, std::size_t count) { feed_.received(bytes, count); }));
}

std::unique_ptr<QWidget> ExchangePart::createForm() {
    auto form = std::make_unique<TFormExchange>(*this);
    form_ = form.get();
    // The query timer belongs to the form and dies with it. queryTimer_ then reads null, which
    // setSignalQuery and signalQueryOn check.
    queryTimer_ = new QTimer(form.get());
    queryTimer_->setObjectName(QStringLiteral("TimerSignalQuery"));
    // The timeout's context is home_, not the form.
    QObject::connect(queryTimer_, &QTimer::timeout, home_.get(), [this] { signalQueryTick(); });
    return form;
}

void ExchangePart::windowShown() {
    // This refresh runs while shown_ is still false, so pending changes reach only the series. The
    // table is then rebuilt whole from the analyser's rows rather than patched.
    refresh();
    shown_ = true;
    table_.reset(analyser_.rows());
    refreshTimer_->start(ShownRefreshMs);
    if (refreshed_)
        refreshed_(true);
}

void ExchangePart::windowHidden() {
    shown_ = false;
    refreshTimer_->start(HiddenRefreshMs);
}

void ExchangePart::refresh() {
    feed_.drain();
    // This is the id of the oldest row the analyser still keeps, or the maximum when it keeps
    // none, so the table and the series drop everything.
    const std::uint64_t firstKept =
        analyser_.rows().empty() ? std::numeric_limits<std::uint64_t>::max() : analyser_.rows().front().id;
    bool chartChanged = false;
    if (!shown_) {
        // Only the chart follows: the rows are looked at where they are, none is copied.
        analyser_.takeChanges([this](const analyser::Row& row) { series_.take(row); });
        series_.forgetBelow(firstKept);
        return;
    }
    std::vector<analyser::Row> changes = analyser_.takeChanges();
    for (const analyser::Row& row : changes)
        chartChanged = series_.take(row) || chartChanged;
    series_.forgetBelow(firstKept);
    table_.apply(std::move(changes), firstKept);
    if (refreshed_)
        refreshed_(chartChanged);
}

void ExchangePart::clear() {
    feed_.drain();
    analyser_.clearRows();
    // Pending changes are discarded so the next refresh does not bring the cleared rows back.
    analyser_.takeChanges();
    series_.clear();
    table_.reset(analyser_.rows());
    if (refreshed_)
        refreshed_(true);
}

void ExchangePart::setSignalQuery(bool on, int seconds) {
    // Before createForm there is no timer and the call does nothing.
    if (!queryTimer_)
        return;
    // The interval is in milliseconds: 30 seconds becomes 30000.
    queryTimer_->setInterval(seconds * 1000);
    if (on)
        queryTimer_->start();
    else
        queryTimer_->stop();
}

bool ExchangePart::signalQueryOn() const {
    return queryTimer_ && queryTimer_->isActive();
}

void ExchangePart::signalQueryTick() {
    // Draining first makes online, lineOpen and runningId include writes still queued.
    feed_.drain();
    QueryState state;
    state.portOpen = context_.session.isOpen();
    state.terminalMode = context_.session.mode() == ReceiveMode::Terminal;
    // Without a scriptRunning callback, no script is taken to be running.
    state.scriptRunning = options_.scriptRunning && options_.scriptRunning();
    state.exchangeHeld = context_.console.exchangeHeldElsewhere();
    state.online = analyser_.online();
    state.lineOpen = feed_.lineOpen();
    state.runningId = analyser_.runningId();
    const std::int64_t now = feed_.now();
    if (!query_.maySend(state, now))
        return;
    const std::string command = SignalQuery::Command;
    // On failure the flag is kept for queryWriteFailed and nothing is recorded as sent.
    queryWriteFailed_ =
        !context_.console.writePort(reinterpret_cast<const std::uint8_t*>(command.data()), command.size());
    if (queryWriteFailed_)
        return;
    // The analyser takes the block just written before its running id is read for query_.sent.
    feed_.drain();
    query_.sent(analyser_.runningId(), now);
}

} // namespace analyser_ui
