// The two time-out settings of the file transfer, set from the file-transfer tab.
#pragma once

#include "transfer/Timer.h"

namespace transfer {

struct Settings {
    Millis answerTimeout{90000}; // the sender's wait for an answer or an acknowledgement
    Millis frameTimeout{60000};  // the receiver's limit for completing a begun frame
};

// Times a sender writes a frame again without an answer before it gives up (per transfer).
inline constexpr int SendRepeats = 3;

// How long a reception waits without a byte before it ends unfinished: longer than a sender
// with the same settings keeps repeating before it gives up.
inline Millis receiveIdleLimit(const Settings& settings) {
    return settings.answerTimeout * (SendRepeats + 1) + settings.frameTimeout;
}

} // namespace transfer
