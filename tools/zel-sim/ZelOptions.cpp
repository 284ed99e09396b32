/*
 * Reads the command line into ZelSimOptions. parseZelOptions takes option names from
 * sim::ArgumentList one by one, and applyOption matches each name and calls setText or setMillis
 * to read its value from the same list. Parsing stops at the first unknown option or bad value,
 * and values set before that remain in the struct.
 */
#include "ZelOptions.h"

#include "ArgumentList.h"

namespace zelsim {

namespace {

// Accepts 1 to 3,600,000 ms; a missing or out-of-range value leaves field unchanged and returns
// false.
bool setMillis(sim::ArgumentList& args, sim::Millis& field) {
    auto v = args.value();
    auto n = v ? sim::parseNumber(*v, 1, 3'600'000) : std::nullopt;
    if (n)
        field = sim::Millis(*n);
    return n.has_value();
}

// An empty value counts as missing, so "--link ''" fails and keeps the old path.
bool setText(sim::ArgumentList& args, std::string& field) {
    auto v = args.value();
    if (v && !v->empty())
        field = *v;
    return v && !v->empty();
}

bool applyOption(const std::string& option, sim::ArgumentList& args, ZelSimOptions& o) {
    if (option == "--link")
        return setText(args, o.linkPath);
    if (option == "--script")
        return setText(args, o.scriptPath);
    if (option == "--log")
        return setText(args, o.logPath);
    // The assignment yields true, which becomes the result; --loop reads no value.
    if (option == "--loop")
        return o.loop = true;
    if (option == "--interval")
        return setMillis(args, o.interval);
    if (option == "--split-ms")
        return setMillis(args, o.splitDelay);
    if (option == "--reset-away")
        return setMillis(args, o.reset.away);
    if (option == "--sysfs")
        return setText(args, o.sysfsRoot);
    if (option == "--usb-serial")
        return setText(args, o.usbSerial);
    if (option == "--seed") {
        auto v = args.value();
        // The seed may be anything from 0 to 4,294,967,295. seedGiven records whether a valid seed
        // was read, so the simulator does not replace it with a seed from the clock.
        auto n = v ? sim::parseNumber(*v, 0, 4'294'967'295L) : std::nullopt;
        if (n)
            o.seed = static_cast<unsigned>(*n);
        return o.seedGiven = n.has_value();
    }
    return false;
}

} // namespace

const char* zelUsage() {
    return "usage: zel-sim [options]\n"
           "The line-test device on a pseudo-terminal. Prints the terminal's path on the first\n"
           "line; open that path (or the --link path) with the monitor.\n"
           "  --link PATH       make PATH a symbolic link to the terminal\n"
           "  --script FILE     play FILE instead of a random run (one message per line,\n"
           "                    'sleep MS' pauses, 'raw TEXT' without line end, '#' comments)\n"
           "  --loop            play the script over and over\n"
           "  --seed N          seed of the random run (default: from the clock, printed)\n"
           "  --interval MS     time between events of the random run (default 1000)\n"
           "  --split-ms MS     delay inside a frame that is cut in two (default 150)\n"
           "  --log FILE        log all traffic to FILE\n"
           "  --reset-away MS   a restart (AT@00 or SIGUSR1) keeps the port away for MS\n"
           "                    (default 2000)\n"
           "  --sysfs DIR       describe the device as a USB adapter in a fake sysfs/dev tree\n"
           "                    under DIR, renumbered at each restart\n"
           "  --usb-serial TEXT the USB serial number in that tree (default ZEL0001)\n"
           "  --help            this text\n";
}

ParseResult parseZelOptions(int argc, char** argv, ZelSimOptions& options, std::string& error) {
    sim::ArgumentList args(argc, argv);
    while (!args.atEnd()) {
        std::string option = args.nextOption();
        // Help is returned as soon as it is seen, and any options after it are not read.
        if (option == "--help" || option == "-h")
            return ParseResult::Help;
        if (!applyOption(option, args, options)) {
            error = "bad or incomplete option: " + option;
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}

} // namespace zelsim
