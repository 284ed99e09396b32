#include "ModemOptions.h"

#include "ArgumentList.h"

namespace modemsim {

namespace {

bool setMillis(sim::ArgumentList& args, sim::Millis& field) {
    auto v = args.value();
    auto n = v ? sim::parseNumber(*v, 1, 3'600'000) : std::nullopt;
    if (n)
        field = sim::Millis(*n);
    return n.has_value();
}

bool setText(sim::ArgumentList& args, std::string& field) {
    auto v = args.value();
    if (v && !v->empty())
        field = *v;
    return v && !v->empty();
}

bool setEcho(sim::ArgumentList& args, bool& echo) {
    auto v = args.value();
    if (v && (*v == "on" || *v == "off"))
        echo = *v == "on";
    return v && (*v == "on" || *v == "off");
}

bool setInt(sim::ArgumentList& args, int& field, long min, long max) {
    auto v = args.value();
    auto n = v ? sim::parseNumber(*v, min, max) : std::nullopt;
    if (n)
        field = static_cast<int>(*n);
    return n.has_value();
}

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
    if (option == "--csq")
        return setInt(args, o.modem.signalQuality, 0, 99);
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
    if (option == "--answer-wait")
        return setInt(args, p.answerWaitSeconds, 1, 255);
    return false;
}

} // namespace

const char* modemUsage() {
    return "usage: modem-sim [options]\n"
           "A GSM modem on a pseudo-terminal. Prints the terminal's path on the first line;\n"
           "open that path (or the --link path) with a terminal program.\n"
           "  --name NAME            call name; other simulators dial it with ATD<NAME>\n"
           "                         (default: the first free of modem1, modem2, ...)\n"
           "  --call-dir DIR         rendezvous directory for calls\n"
           "                         (default: $XDG_RUNTIME_DIR/modem-sim or /tmp/modem-sim-<uid>)\n"
           "  --link PATH            make PATH a symbolic link to the terminal\n"
           "  --echo on|off          command echo at start (default on)\n"
           "  --image FILE           store firmware uploads (AT+WDWL) in FILE\n"
           "  --log FILE             log all traffic to FILE\n"
           "  --auto-answer N        answer incoming calls after N rings (S0, default 0: ATA)\n"
           "  --csq N                signal quality reported by AT+CSQ (default 20)\n"
           "  --guard-ms MS          '+++' escape guard time (default 1000)\n"
           "  --ring-ms MS           interval between RING lines (default 2000)\n"
           "  --answer-wait S        seconds a call waits for an answer (S7, default 30)\n"
           "  --restart-ms MS        duration of the AT+CFUN=1 restart (default 1500)\n"
           "  --nak-ms MS            NAK repeat while firmware loading waits (default 3000)\n"
           "  --block-timeout-ms MS  firmware loading: silence that earns a NAK (default 10000)\n"
           "  --help                 this text\n";
}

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
