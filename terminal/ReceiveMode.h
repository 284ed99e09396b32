#pragma once

namespace terminal {

// Where received bytes go; set by the selected tab and by a running script.
enum class ReceiveMode { Terminal, ScriptLog, FileTransfer, Programming, Test };

} // namespace terminal
