// The modem simulator's command line.
#pragma once

#include "Modem.h"

#include <string>

namespace modemsim {

struct ModemSimOptions {
    std::string callName;      // empty: the first free of modem1 .. modem99
    std::string callDirectory; // empty: defaultCallDirectory()
    std::string linkPath;      // a symbolic link to the pseudo-terminal
    std::string imagePath;     // where a firmware upload is stored
    std::string logPath;       // traffic log
    ModemConfig modem;
};

enum class ParseResult { Run, Help, Error };

ParseResult parseModemOptions(int argc, char** argv, ModemSimOptions& options, std::string& error);
const char* modemUsage();

} // namespace modemsim
