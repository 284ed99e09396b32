#include "DeviceTerminal.h"

namespace sim {

DeviceTerminal::DeviceTerminal(DeviceTerminalSettings settings) : settings_(std::move(settings)) {
    if (!settings_.sysfsRoot.empty())
        tree_ = std::make_unique<FakeUsbTree>(settings_.sysfsRoot, settings_.usb);
}

bool DeviceTerminal::plug(std::string& error) {
    if (pty_.isOpen())
        return true;
    if (!pty_.open(error, lastPath_))
        return false;
    lastPath_ = pty_.slavePath();
    if (tree_ && !tree_->plug(pty_.slavePath(), error))
        return false;
    if (settings_.linkPath.empty())
        return true;
    if (link_.path().empty())
        return link_.create(settings_.linkPath, pty_.slavePath(), error);
    return link_.moveTo(pty_.slavePath(), error);
}

void DeviceTerminal::unplug() {
    link_.remove();
    if (tree_)
        tree_->unplug();
    pty_.close();
}

} // namespace sim
