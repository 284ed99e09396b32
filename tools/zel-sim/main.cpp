// zel-sim: the line-test device on a pseudo-terminal, for trying ZELview without hardware.
#include "ShutdownSignals.h"
#include "ZelOptions.h"
#include "ZelSimulator.h"

#include <cstdio>
#include <unistd.h>

// Help writes the usage to stdout and exits with 0. A bad option writes the reason and the usage
// to stderr and exits with 2. Only Run goes on to start the simulator.
int main(int argc, char** argv) {
    zelsim::ZelSimOptions options;
    std::string error;
    switch (zelsim::parseZelOptions(argc, argv, options, error)) {
    case zelsim::ParseResult::Help:
        std::fputs(zelsim::zelUsage(), stdout);
        return 0;
    case zelsim::ParseResult::Error:
        std::fprintf(stderr, "zel-sim: %s\n%s", error.c_str(), zelsim::zelUsage());
        return 2;
    case zelsim::ParseResult::Run:
        break;
    }
    // run() waits on the descriptors these calls return: the first ends it, and the second
    // restarts the device.
    sim::UniqueFd signals = sim::blockShutdownSignals();
    sim::UniqueFd resets = sim::blockResetSignal();
    zelsim::ZelSimulator simulator(options, [](std::string_view line) {
        std::fprintf(stderr, "zel-sim: %.*s\n", static_cast<int>(line.size()), line.data());
    });
    if (!simulator.start(error)) {
        std::fprintf(stderr, "zel-sim: %s\n", error.c_str());
        return 1;
    }
    // The terminal path is the first line written to stdout. The flush below puts all these lines
    // out before run() takes over.
    std::printf("%s\n", simulator.terminalPath().c_str());
    if (options.scriptPath.empty())
        std::printf("zel-sim: random run, seed %u\n", simulator.seed());
    else
        std::printf("zel-sim: playing %s%s\n", options.scriptPath.c_str(), options.loop ? " in a loop" : "");
    std::printf("zel-sim: AT@00 or kill -USR1 %d restarts the device\n", static_cast<int>(::getpid()));
    std::printf("zel-sim: a pseudo-terminal has no modem lines\n");
    std::fflush(stdout);
    // run()'s return value becomes the process exit status.
    return simulator.run(signals.get(), resets.get());
}
