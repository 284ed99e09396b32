// Message boxes of the command list, script and builder logic, reported to the window that
// shows them: the terminal's message kinds under the scripts' names.
#pragma once

#include "terminal/Console.h"

namespace scripts {

using terminal::information;
using terminal::Message;
using terminal::MessageKind;
using terminal::MessageSink;

} // namespace scripts
