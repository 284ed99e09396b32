// The device simulator's command line.
#pragma once

#include "ResetCycle.h"
#include "SimClock.h"

#include <string>

namespace zelsim {

struct ZelSimOptions {
    std::string linkPath;
    std::string scriptPath; // empty: random run
    bool loop = false;
    unsigned seed = 0;
    bool seedGiven = false;
    sim::Millis interval{1000};
    sim::Millis splitDelay{150};
    std::string logPath;
    std::string sysfsRoot; // a fake sysfs/dev tree describing the device as a USB adapter
    std::string usbSerial;
    sim::ResetTiming reset;
};

enum class ParseResult { Run, Help, Error };

ParseResult parseZelOptions(int argc, char** argv, ZelSimOptions& options, std::string& error);
const char* zelUsage();

} // namespace zelsim
