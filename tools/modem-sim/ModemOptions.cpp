/*
 * Reads the simulator's command line into ModemSimOptions. parseModemOptions walks the arguments
 * and hands each option to applyOption, which takes the option's value through small setters. A
 * setter changes its field only when the value is valid and reports whether it was. An unknown
 * option or a bad or missing value stops parsing with an error naming that option. An option may
 * be given again; the last valid value is the one kept.
 */
#include "ModemOptions.h"

#include "ArgumentList.h"

namespace modemsim {

namespace {

// Accepts min to 3,600,000 ms (one hour). The default min of 1 refuses zero; only a caller that
// passes 0 allows it, as --cell-ms does, where 0 means never.
bool setMillis(sim::ArgumentList& args, sim::Millis& field, long min = 1) {
    auto v = args.value();
    auto n = v ? sim::parseNumber(*v, min, 3'600'000) : std::nullopt;
    if (n)
        field = sim::Millis(*n);
    return n.has_value();
}

// An empty value is refused and the field keeps its default.
bool setText(sim::ArgumentList& args, std::string& field) {
    auto v = args.value();
    if (v && !v->empty())
        field = *v;
    return v && !v->empty();
}

// Only the exact words "on" and "off" are accepted.
bool setEcho(sim::ArgumentList& args, bool& echo) {
    auto v = args.value();
    if (v && (*v == "on" || *v == "off"))
        echo = *v == "on";
    return v && (*v == "on" || *v == "off");
}

// Each range passed in fits in int, so the narrowing cast keeps the value.
bool setInt(sim::ArgumentList& args, int& field, long min, long max) {
    auto v = args.value();
    auto n = v ? sim::parseNumber(*v, min, max) : std::nullopt;
    if (n)
        field = static_cast<int>(*n);
    return n.has_value();
}

// p and t are the profile (what AT commands change and AT&W saves) and the timings fixed at start.
// Falling through every test returns false, which parseModemOptions reports as a bad option.
bool applyOption(const std::string& option, sim::ArgumentList& args, ModemSimOptions& o) {
    auto& p = o.modem.profile;
    auto& t = o.modem.timings;
    if (option == "--name")
        return setText(args, o.callName);
    if (option == "--call-dir")
        return setText(args, o.callDirectory);
    if (option == "--link")
        return setText(args, o.linkPath);
    if (option == "--image")
        return setText(args, o.imagePath);
    if (option == "--log")
        return setText(args, o.logPath);
    if (option == "--echo")
        return setEcho(args, p.echo);
    if (option == "--auto-answer")
        return setInt(args, p.autoAnswerRings, 0, 255);
    // Allowed levels are 0 to 31 and 99, so 32 to 98 fail. fixedCsq is assigned either way, but a
    // failure ends parsing.
    if (option == "--csq") {
        int csq = 0;
        bool ok = setInt(args, csq, 0, 99) && (csq <= 31 || csq == 99);
        o.modem.fixedCsq = csq;
        return ok;
    }
    if (option == "--seed") {
        auto v = args.value();
        // The whole unsigned 32-bit range is allowed. seedGiven records success, so that seeded()
        // in the simulator uses the clock only when no valid --seed came.
        auto n = v ? sim::parseNumber(*v, 0, 4'294'967'295L) : std::nullopt;
        if (n)
            o.modem.seed = static_cast<unsigned>(*n);
        return o.seedGiven = n.has_value();
    }
    if (option == "--signal-ms")
        return setMillis(args, t.signalStep);
    if (option == "--cell-ms")
        return setMillis(args, t.cellChange, 0);
    if (option == "--slow-percent")
        return setInt(args, t.slowPercent, 0, 1000);
    if (option == "--next-image-ms")
        return setMillis(args, t.nextImageWindow);
    if (option == "--reset-away")
        return setMillis(args, o.reset.away);
    if (option == "--sysfs")
        return setText(args, o.sysfsRoot);
    if (option == "--usb-serial")
        return setText(args, o.usbSerial);
    // The guard time lives in the profile rather than the timings, so ATS12 can change it later
    // and ATZ restores it.
    if (option == "--guard-ms")
        return setMillis(args, p.guardTime);
    if (option == "--ring-ms")
        return setMillis(args, t.ringInterval);
    if (option == "--restart-ms")
        return setMillis(args, t.restartDelay);
    if (option == "--nak-ms")
        return setMillis(args, t.nakInterval);
    if (option == "--block-timeout-ms")
        return setMillis(args, t.blockTimeout);
    // S7: 1 to 255 seconds, so zero is refused.
    if (option == "--answer-wait")
        return setInt(args, p.answerWaitSeconds, 1, 255);
    return false;
}

} // namespace

const char* modemUsage() {
    return "usage: modem-sim [options]\n"
           "A GSM modem on a pseudo-terminal. Prints the terminal's path on the first line;\n"
           "open that path (or the --link path) with a terminal program. Lines typed on its\n"
           "standard input are console commands (\"help\" lists them).\n"
           "  --name NAME            call name; other simulators dial it with ATD<NAME> and send\n"
           "                         messages to it (default: the first free of modem1, modem2, ...)\n"
           "  --call-dir DIR         rendezvous directory for calls and messages\n"
           "                         (default: $XDG_RUNTIME_DIR/modem-sim or /tmp/modem-sim-<uid>)\n"
           "  --link PATH            make PATH a symbolic link to the terminal\n"
           "  --echo on|off          command echo at start (default on)\n"
           "  --image FILE           store firmware uploads (AT+WDWL) in FILE\n"
           "  --log FILE             log all traffic to FILE\n"
           "  --auto-answer N        answer incoming calls after N rings (S0, default 0: ATA)\n"
           "  --csq N                a signal fixed at AT+CSQ level N (0-31, 99); default: it wanders\n"
           "  --seed N               seed of the wandering signal and of the cells (default: the clock)\n"
           "  --signal-ms MS         time between steps of the wandering signal (default 3000)\n"
           "  --cell-ms MS           a move to another cell about every MS (default 60000, 0: never)\n"
           "  --slow-percent N       the network's answer times in percent (AT+COPS=? 3-8 s,\n"
           "                         registration, USSD, sending; default 100)\n"
           "  --guard-ms MS          '+++' escape guard time (default 1000)\n"
           "  --ring-ms MS           interval between RING lines (default 2000)\n"
           "  --answer-wait S        seconds a call waits for an answer (S7, default 30)\n"
           "  --restart-ms MS        duration of the AT+CFUN=1 restart (default 1500)\n"
           "  --nak-ms MS            NAK repeat while firmware loading waits (default 3000)\n"
           "  --block-timeout-ms MS  firmware loading: silence that earns a NAK (default 10000)\n"
           "  --next-image-ms MS     after an upload: wait for a group's next file, then restart\n"
           "                         with the new firmware (default 5000)\n"
           "  --reset-away MS        a restart keeps the port away for MS (default 2000)\n"
           "  --sysfs DIR            describe the modem as a USB device in a fake sysfs/dev tree\n"
           "                         under DIR, renumbered at each restart\n"
           "  --usb-serial TEXT      the USB serial number in that tree (default: the IMEI)\n"
           "  --help                 this text\n";
}

// Help is returned as soon as --help or -h is read, even if a later option is bad. `error` is set
// only when the result is Error.
ParseResult parseModemOptions(int argc, char** argv, ModemSimOptions& options, std::string& error) {
    sim::ArgumentList args(argc, argv);
    while (!args.atEnd()) {
        std::string option = args.nextOption();
        if (option == "--help" || option == "-h")
            return ParseResult::Help;
        if (!applyOption(option, args, options)) {
            error = "bad or incomplete option: " + option;
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}

} // namespace modemsim
