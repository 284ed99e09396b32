// The cores' timers as QTimers of the windows. A timer the main window already has under the
// requested name (FileNameSend, FileDataSend, ...) is adopted, so the window's timer table stays
// the one place that lists them; a timer it lacks is created under that name.
#pragma once

#include "transfer/Timer.h"

#include <QPointer>
#include <QTimer>

#include <memory>
#include <vector>

namespace transfer_ui {

class QtTimerFactory final : public transfer::TimerFactory {
  public:
    // New timers become children of `owner`; existing children of it are adopted by name.
    explicit QtTimerFactory(QObject& owner) : owner_(owner) {}

    std::unique_ptr<transfer::Timer> create(std::string_view name, std::function<void()> onTimeout) override;

    // The QTimer of `name` (adopted or created), or null.
    QTimer* find(const QString& name) const;
    // Stops every timer handed out, so nothing fires while the program closes.
    void stopAll();

  private:
    QObject& owner_;
    std::vector<QPointer<QTimer>> timers_;
};

} // namespace transfer_ui
