// The port list: a drop-down that cannot be typed into and is refilled each time it opens.
#pragma once

#include <QComboBox>
#include <functional>

namespace monitor {

class PortComboBox final : public QComboBox {
public:
    explicit PortComboBox(QWidget* parent) : QComboBox(parent) { setEditable(false); }

    std::function<void()> onDropDown; // runs before the list opens

    void showPopup() override {
        if (onDropDown)
            onDropDown();
        QComboBox::showPopup();
    }
};

} // namespace monitor
