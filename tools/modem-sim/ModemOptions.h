// The modem simulator's command line.
#pragma once

#include "Modem.h"
#include "ResetCycle.h"

#include <string>

namespace modemsim {

struct ModemSimOptions {
    std::string callName;      // empty: the first free of modem1 .. modem99
    std::string callDirectory; // empty: defaultCallDirectory()
    std::string linkPath;      // a symbolic link to the pseudo-terminal
    std::string imagePath;     // where a firmware upload is stored
    std::string logPath;       // traffic log
    std::string sysfsRoot;     // a fake sysfs/dev tree describing the modem as a USB device
    std::string usbSerial;     // its serial number (default: the modem's IMEI)
    bool seedGiven = false;    // else the seed comes from the clock
    sim::ResetTiming reset;
    ModemConfig modem;
};

enum class ParseResult { Run, Help, Error };

ParseResult parseModemOptions(int argc, char** argv, ModemSimOptions& options, std::string& error);
const char* modemUsage();

} // namespace modemsim
