// The text of a byte counter that may move on with every byte (the sent-bytes counter of the
// test tab): set at most once a frame, and not at all while the counter is out of sight. Setting
// a line edit's text lays it out again, which for every typed key cost as much as a frame's
// picture of the screen, mostly for a counter on a tab nobody was looking at. Out of sight, the
// text is set when the counter comes into sight, before it is drawn.
// GUI thread only.
#pragma once

#include "terminal/FrameFollower.h"

#include <QObject>
#include <cstdint>
#include <functional>

class QLineEdit;

namespace terminal {

class CounterText : public QObject {
    Q_OBJECT
  public:
    CounterText(QLineEdit* field, std::function<std::uint64_t()> count);
    // The count moved on.
    void changed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void show();

    QLineEdit* field_;
    std::function<std::uint64_t()> count_;
    FrameFollower frame_;
    bool stale_ = false;
};

} // namespace terminal
