/*
 * Makes a simulated device's port appear and disappear. plug opens a pseudo-terminal and then
 * points the optional fake USB tree and link at it; unplug removes the link and tree before
 * closing the terminal; followRestart drives the two from a ResetCycle. lastPath_ survives an
 * unplug, so path() still answers, and the next open is given the previous name.
 */
#include "DeviceTerminal.h"

namespace sim {

DeviceTerminal::DeviceTerminal(DeviceTerminalSettings settings) : settings_(std::move(settings)) {
    // tree_ stays null without a sysfs root, and plug and unplug check it before use.
    if (!settings_.sysfsRoot.empty())
        tree_ = std::make_unique<FakeUsbTree>(settings_.sysfsRoot, settings_.usb);
}

DeviceTerminal::RestartStep DeviceTerminal::followRestart(ResetCycle& reset, TimePoint now, std::size_t pending,
                                                          const std::function<void(const std::string&)>& report) {
    // The cycle is given the bytes still unread on the pseudo-terminal plus the device's pending
    // ones, so it can wait for the port to drain before unplugging.
    switch (reset.tick(now, unread() + pending)) {
    case ResetCycle::Step::None:
        return RestartStep::None;
    case ResetCycle::Step::Unplug:
        unplug();
        report("the terminal is gone; back in " + std::to_string(reset.timing().away.count()) + " ms");
        return RestartStep::Gone;
    case ResetCycle::Step::Plug:
        break;
    }
    std::string error;
    // Reached only on Plug; a failure is reported and returned as Failed.
    if (!plug(error)) {
        report("cannot come back: " + error);
        return RestartStep::Failed;
    }
    return RestartStep::Back;
}

bool DeviceTerminal::plug(std::string& error) {
    // An open terminal returns true with nothing redone, so repeated plug calls change nothing.
    if (pty_.isOpen())
        return true;
    if (!pty_.open(error, lastPath_))
        return false;
    lastPath_ = pty_.slavePath();
    if (tree_ && !tree_->plug(pty_.slavePath(), error))
        return false;
    if (settings_.linkPath.empty())
        return true;
    // The first plug creates the link; later plugs move the existing link to the new slave path.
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
