// Runs a function when the watched window is about to close; also the context object of the
// part's connections, so they end when the part does.
#pragma once

#include <QEvent>
#include <QObject>

#include <functional>

namespace transfer_ui {

class CloseWatch final : public QObject {
  public:
    std::function<void()> onClose;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && onClose)
            onClose();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace transfer_ui
