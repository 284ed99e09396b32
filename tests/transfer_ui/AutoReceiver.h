// A receiving Vantel without a screen that accepts the first offer the way a user would: it
// opens the port, selects the file-transfer tab, presses "Принять" when the receive window
// shows an offer, prints "received" and ends once the reception ends. It prints "ready" when
// it waits for the offer.
#pragma once

#include <QString>

namespace transfer_ui_test {

// Runs in the QApplication that exists. 0 after a reception, 3 when the port does not open,
// 4 when `limitMs` passes first.
int runAutoReceiver(const QString& port, const QString& startDirectory, int limitMs);

} // namespace transfer_ui_test
