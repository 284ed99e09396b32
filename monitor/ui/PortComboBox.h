// The port list: a drop-down that cannot be typed into and is refilled each time it opens.
// A port name longer than the box is shortened in the middle, so its start and its end (the
// part that tells two adapters apart) stay readable; the tool tip is the port's description,
// or the whole name where there is none.
#pragma once

#include <QComboBox>
#include <functional>

namespace monitor {

class PortComboBox final : public QComboBox {
  public:
    explicit PortComboBox(QWidget* parent);

    std::function<void()> onDropDown; // runs before the list opens

    void showPopup() override;

    // The text as the box draws it, and the room it has.
    QString shownText() const;
    QRect textArea() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showWholeNameAsTip();
};

} // namespace monitor
