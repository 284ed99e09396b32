// The exchange analysis of Vantel: the analyser fed from program start with every block the
// program writes to the modem and every chunk it receives in the terminal and script modes, the
// table and the signal series the window "Анализ обмена" shows, the optional periodic signal
// query, and the window itself (TFormExchange, created hidden).
//
// What is fed: the modem dialogue only. Blocks written while the mode is a file transfer, the
// firmware or the line tests, or written by the transfer or the upload, are not; received
// chunks come through the Terminal and ScriptLog subscriptions.
//
// Threads: the write observer runs on the writer's thread (GUI, the array-test sender, the
// reader thread's XMODEM answer) and only queues into the feed, which it co-owns, so a write
// ending after this part has gone touches nothing freed. Everything else runs on the GUI
// thread: the wake-up posted by the first queued block of a burst, the receive subscribers, the
// refresh timer (four times a second while the window is shown, once a second for the signal
// series while it is hidden) and the query timer.
#pragma once

#include "analyser/ExchangeAnalyser.h"
#include "analyser/ui/ExchangeFeed.h"
#include "analyser/ui/ExchangeTableModel.h"
#include "analyser/ui/ExportChooser.h"
#include "analyser/ui/RowText.h"
#include "analyser/ui/SignalQuery.h"
#include "analyser/ui/SignalSeries.h"
#include "terminal/PartContext.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace analyser_ui {

class TFormExchange;

class ExchangePart {
  public:
    struct Options {
        std::function<bool()> scriptRunning; // a script runs now
        MonotonicClock clock = steadyMs;
    };

    ExchangePart(const terminal::PartContext& context, Options options);
    ~ExchangePart();
    ExchangePart(const ExchangePart&) = delete;
    ExchangePart& operator=(const ExchangePart&) = delete;

    // The window, hidden; this part must outlive it.
    std::unique_ptr<QWidget> createForm();

    // Shows the export's save dialog; tests put a scripted answer here.
    SaveChooser chooseExportFile = chooseWithSaveDialog;

    analyser::ExchangeAnalyser& analyser() { return analyser_; }
    ExchangeTableModel& table() { return table_; }
    const SignalSeries& signal() const { return series_; }
    const TimeScale& timeScale() const { return time_; }
    terminal::PartContext& context() { return context_; }

    // The window was shown or hidden: the table follows the analyser only while shown.
    void windowShown();
    void windowHidden();
    // Brings the table (when shown) and the signal series up to date; `refreshed(chart changed)`
    // runs after.
    void refresh();
    void onRefreshed(std::function<void(bool chartChanged)> refreshed) { refreshed_ = std::move(refreshed); }
    // "Очистить": the rows and the chart start afresh (a running command stays).
    void clear();

    // The periodic signal query, off at first; the interval in seconds.
    void setSignalQuery(bool on, int seconds);
    bool signalQueryOn() const;
    // A tick of the query timer: sends "AT+CSQ\r" when SignalQuery allows it now.
    void signalQueryTick();
    const SignalQuery& signalQuery() const { return query_; }
    // The last tick's write failed.
    bool queryWriteFailed() const { return queryWriteFailed_; }

  private:
    void subscribe();

    terminal::PartContext context_;
    Options options_;
    TimeScale time_;
    analyser::ExchangeAnalyser analyser_;
    ExchangeFeed feed_;
    ExchangeTableModel table_;
    SignalSeries series_;
    SignalQuery query_;
    bool queryWriteFailed_ = false;
    bool shown_ = false;
    std::function<void(bool)> refreshed_;
    std::vector<terminal::Subscription> subscriptions_;
    std::unique_ptr<QObject> home_; // the GUI-thread object the wake-ups and timers belong to
    QTimer* refreshTimer_ = nullptr;
    QPointer<QTimer> queryTimer_; // a child of the window
    QPointer<TFormExchange> form_;
};

} // namespace analyser_ui
