// modem-sim: a GSM modem on a pseudo-terminal, for trying Vantel without hardware.
#include "ModemOptions.h"
#include "ModemSimulator.h"
#include "ShutdownSignals.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    modemsim::ModemSimOptions options;
    std::string error;
    // Help exits with 0 and an error prints its message and the usage and exits with 2; only Run
    // goes on.
    switch (modemsim::parseModemOptions(argc, argv, options, error)) {
    case modemsim::ParseResult::Help:
        std::fputs(modemsim::modemUsage(), stdout);
        return 0;
    case modemsim::ParseResult::Error:
        std::fprintf(stderr, "modem-sim: %s\n%s", error.c_str(), modemsim::modemUsage());
        return 2;
    case modemsim::ParseResult::Run:
        break;
    }
    // Set up before the simulator exists; both descriptors go to run() together with standard
    // input.
    sim::UniqueFd signals = sim::blockShutdownSignals();
    sim::UniqueFd resets = sim::blockResetSignal();
    // Started in the background of a shell, reading the console fails instead of stopping us.
    std::signal(SIGTTIN, SIG_IGN);
    // Each line the simulator reports is printed with the prefix and flushed at once, so it
    // appears promptly even when stdout is a pipe.
    modemsim::ModemSimulator simulator(options, [](std::string_view line) {
        std::printf("modem-sim: %.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    });
    if (!simulator.start(error)) {
        std::fprintf(stderr, "modem-sim: %s\n", error.c_str());
        return 1;
    }
    // The terminal path is printed first, alone and without the prefix, so a script can take the
    // first output line as the path to open.
    std::printf("%s\n", simulator.terminalPath().c_str());
    std::printf("modem-sim: call name %s (socket %s)\n", simulator.callName().c_str(), simulator.callSocket().c_str());
    std::printf("modem-sim: seed %u; kill -USR1 %d restarts the modem\n", simulator.seed(),
                static_cast<int>(::getpid()));
    std::printf("modem-sim: a pseudo-terminal has no modem lines: CTS, DSR, RING and DCD stay off\n");
    std::fflush(stdout);
    // run()'s result becomes the exit status.
    return simulator.run(signals.get(), resets.get(), STDIN_FILENO);
}
