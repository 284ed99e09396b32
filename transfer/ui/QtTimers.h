// The cores' timers as QTimers of a window, each under the name the core gives it
// (FileNameSend, FileDataSend, ...), so tests find them there. The core sets every interval
// when it starts a timer; the factory deletes its timers when it goes.
#pragma once

#include "transfer/Timer.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <vector>

namespace transfer_ui {

class QtTimerFactory final : public transfer::TimerFactory {
  public:
    explicit QtTimerFactory(QObject& owner) : owner_(owner) {}
    ~QtTimerFactory() override;
    QtTimerFactory(const QtTimerFactory&) = delete;
    QtTimerFactory& operator=(const QtTimerFactory&) = delete;

    std::unique_ptr<transfer::Timer> create(std::string_view name, std::function<void()> onTimeout) override;

    // The QTimer of `name`, or null.
    QTimer* find(const QString& name) const;
    // The names of the timers handed out that are running now.
    QStringList running() const;
    // Stops every timer handed out, so nothing fires while the program closes.
    void stopAll();

  private:
    QObject& owner_;
    std::vector<QPointer<QTimer>> timers_;
};

} // namespace transfer_ui
