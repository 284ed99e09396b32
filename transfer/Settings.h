// The two time-out settings of the file transfer, set from the file-transfer tab.
#pragma once

#include "transfer/Timer.h"

namespace transfer {

struct Settings {
    Millis answerTimeout{90000}; // the sender's wait for an answer or an acknowledgement
    Millis frameTimeout{60000};  // the receiver's limit for completing a begun frame
};

} // namespace transfer
