/*
 * Implements the cores' Timer on QTimers. The factory makes each QTimer a child of its owner,
 * names it, keeps a QPointer to it, and wraps it in a QtTimer that connects timeout to the core's
 * callback. Because of the QPointers, either side copes with the QTimer being deleted first: the
 * wrapper then reports inactive with interval 0 and ignores start and stop, and the factory skips
 * it.
 */
#include "transfer/ui/QtTimers.h"

namespace transfer_ui {
namespace {

class QtTimer final : public transfer::Timer {
  public:
    QtTimer(QTimer* timer, std::function<void()> onTimeout)
        : timer_(timer), connection_(QObject::connect(timer, &QTimer::timeout, timer, std::move(onTimeout))) {}
    ~QtTimer() override {
        // The QTimer may belong to a window that outlives the core.
        QObject::disconnect(connection_);
        if (timer_)
            timer_->stop();
    }
    QtTimer(const QtTimer&) = delete;
    QtTimer& operator=(const QtTimer&) = delete;

    void start(transfer::Millis interval) override {
        if (timer_)
            timer_->start(static_cast<int>(interval.count()));
    }
    void stop() override {
        if (timer_)
            timer_->stop();
    }
    bool active() const override { return timer_ && timer_->isActive(); }
    transfer::Millis interval() const override { return transfer::Millis{timer_ ? timer_->interval() : 0}; }

  private:
    QPointer<QTimer> timer_;
    QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<transfer::Timer> QtTimerFactory::create(std::string_view name, std::function<void()> onTimeout) {
    const QString objectName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    auto* timer = new QTimer(&owner_);
    timer->setObjectName(objectName);
    timers_.emplace_back(timer);
    return std::make_unique<QtTimer>(timer, std::move(onTimeout));
}

QtTimerFactory::~QtTimerFactory() {
    // A timer handed to a window of its own goes with that window if it went first.
    for (const QPointer<QTimer>& timer : timers_)
        delete timer.data();
}

QTimer* QtTimerFactory::find(const QString& name) const {
    // Timers are searched in creation order, so with duplicate names the first one is returned.
    for (const QPointer<QTimer>& timer : timers_)
        if (timer && timer->objectName() == name)
            return timer;
    return nullptr;
}

QStringList QtTimerFactory::running() const {
    QStringList names;
    for (const QPointer<QTimer>& timer : timers_)
        if (timer && timer->isActive())
            names << timer->objectName();
    return names;
}

void QtTimerFactory::stopAll() {
    for (const QPointer<QTimer>& timer : timers_)
        if (timer)
            timer->stop();
}

} // namespace transfer_ui
