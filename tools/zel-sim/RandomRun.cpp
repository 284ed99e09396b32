/*
 * Produces a random stream of device log messages from a seeded generator, as pieces with delays.
 * next refills the queue from nextEvent when it is empty and hands out one piece. The first event
 * is the device's version and state messages. Later events are either a step of the current mode's
 * measurement cycle or another change made through the device, whose returned message is logged.
 * queueMessage may split a message into two pieces, and cycleStep_ counts measurement steps and is
 * reset when otherEvent changes the mode.
 */
#include "RandomRun.h"

#include <cmath>
#include <cstdio>

namespace zelsim {

namespace {

// Modes without a timer report their values with no start or stop messages.
struct Cycle {
    std::optional<MeasureTimer> timer;
    std::vector<Quantity> values; // measured in turn while the timer runs
};

// What each mode measures; modes 3 and 5 drive the generators instead.
Cycle cycleFor(int mode) {
    using Q = Quantity;
    using T = MeasureTimer;
    switch (mode) {
    case 1:
        return {T::Voltage, {Q::Voltage}};
    case 2:
        return {T::Insulation, {Q::Insulation}};
    case 4:
        return {T::Resistance, {Q::Loop}};
    case 6:
        return {std::nullopt, {Q::Insulation}};
    case 7:
        return {std::nullopt, {Q::Loop, Q::LoopAsymmetry, Q::ResistanceDifference}};
    case 8:
        return {T::Capacitance, {Q::Capacitance}};
    case 9:
        return {T::Capacitance, {Q::LineCapacitance}};
    case 10:
        return {T::CapacitanceFind, {Q::Asymmetry}};
    case 11:
        return {T::CapacitanceFind, {Q::BreakDistance}};
    case 12:
        return {T::FindBreak, {Q::BreakDistance}};
    case 13:
    case 14:
        return {std::nullopt, {Q::Insulation, Q::BreakDistance}};
    // Other modes have no values, so measurementStep returns nothing and nextEvent picks another
    // event.
    default:
        return {};
    }
}

std::string decimal(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// With the start and stop messages around them, a cycle has CycleValues + 2 = 5 steps.
constexpr int CycleValues = 3; // values between a timer's start and stop

} // namespace

RandomRun::RandomRun(ZelDevice& device, Settings settings)
    : device_(device), settings_(settings), rng_(settings.seed) {}

std::optional<Piece> RandomRun::next() {
    if (queued_.empty()) {
        // Only events after the first wait settings_.interval before their first message; the
        // other messages of the same event follow at once.
        bool first = !started_;
        auto messages = nextEvent();
        for (std::size_t i = 0; i < messages.size(); ++i)
            queueMessage(messages[i], i == 0 && !first ? settings_.interval : sim::Millis(0));
    }
    Piece piece = std::move(queued_.front());
    queued_.pop_front();
    return piece;
}

void RandomRun::queueMessage(const std::string& message, sim::Millis delay) {
    std::string text = message + "\r\n";
    if (percent() < settings_.splitPercent) {
        // The cut lies inside the message text, so the CRLF always stays in the second piece; for
        // example, "OK1" cut at 2 gives "OK" and "1\r\n".
        auto cut = static_cast<std::size_t>(uniform(1, static_cast<int>(message.size()) - 1));
        queued_.push_back({delay, text.substr(0, cut)});
        // The second piece waits splitDelay, whatever the first piece's delay was.
        queued_.push_back({settings_.splitDelay, text.substr(cut)});
    } else {
        queued_.push_back({delay, std::move(text)});
    }
}

std::vector<std::string> RandomRun::nextEvent() {
    if (!started_) {
        started_ = true;
        auto messages = device_.versionMessages();
        for (auto& m : device_.stateMessages())
            messages.push_back(std::move(m));
        return messages;
    }
    // Rolls below 55 try a measurement step; modes without values fall through to another event.
    if (percent() < 55) {
        std::string step = measurementStep();
        if (!step.empty())
            return {step};
    }
    return {otherEvent()};
}

std::string RandomRun::measurementStep() {
    int mode = device_.state().mode;
    if (mode == 3 || mode == 5) {
        int generator = uniform(1, 2);
        // generatorHertz is indexed with generator 1 or 2; the last two arguments are random
        // multiples of 50.
        return generatorMessage(generator, device_.state().generatorHertz[generator - 1], uniform(1, 10) * 50,
                                uniform(1, 10) * 50);
    }
    Cycle cycle = cycleFor(mode);
    if (cycle.values.empty())
        return {};
    // A mode with a timer runs start, three values, stop. Mode 7 has no timer and uses all five
    // steps for values: Loop, LoopAsymmetry, ResistanceDifference, Loop, LoopAsymmetry, then
    // starts over.
    int step = cycleStep_++ % (CycleValues + 2);
    if (step == 0 && cycle.timer)
        return timerMessage(*cycle.timer, true);
    if (step == CycleValues + 1 && cycle.timer)
        return timerMessage(*cycle.timer, false);
    auto quantity = cycle.values[static_cast<std::size_t>(step) % cycle.values.size()];
    return valueFor(quantity);
}

std::string RandomRun::valueFor(Quantity quantity) {
    using Q = Quantity;
    int roll = percent();
    // Rolls below 15 mark ALARM and rolls from 15 to 29 mark ATTENTION, except for voltage, which
    // never gets ATTENTION.
    std::string qualifier = roll < 15 ? "ALARM" : (roll < 30 && quantity != Q::Voltage) ? "ATTENTION" : "";
    bool failed = percent() < 5; // the device reports -999 when a search gives no result
    switch (quantity) {
    case Q::Insulation:
        // Insulation is spread over tenths of a decade; for example, a draw of 23 gives 10^2.3,
        // printed as "199.5".
        return valueMessage(quantity, decimal(std::pow(10.0, uniform(-10, 50) / 10.0), 1), qualifier);
    case Q::Loop:
        return valueMessage(quantity, decimal(uniform(5, 5000) / 1000.0, 3), qualifier);
    case Q::Voltage:
        return valueMessage(quantity, decimal(uniform(0, 2500) / 10.0, 1), qualifier);
    case Q::Capacitance:
        // Capacitance, break distance and resistance difference are sent without a qualifier.
        return valueMessage(quantity, std::to_string(uniform(10, 2500)));
    case Q::LineCapacitance:
        return valueMessage(quantity, std::to_string(uniform(20, 60)), qualifier);
    case Q::Asymmetry:
    case Q::LoopAsymmetry:
        return valueMessage(quantity, failed ? "-999" : std::to_string(uniform(0, 20)), qualifier);
    case Q::BreakDistance:
        return valueMessage(quantity, failed ? "-999" : std::to_string(uniform(10, 6000)));
    case Q::ResistanceDifference:
        return valueMessage(quantity, decimal(uniform(-2000, 2000) / 1000.0, 3));
    }
    return {};
}

std::string RandomRun::otherEvent() {
    static constexpr char dtmfDigits[] = "0123456789*#";
    // Rolls below 25 set the GSM level, below 40 the line, below 55 the commutator, below 70 the
    // mode, below 76 toggle the connection, below 84 send a DTMF digit, below 96 send a notice or
    // warning, and the rest resend a version message.
    int roll = percent();
    if (roll < 25) {
        int kind = percent();
        // A kind below 10 gives 85, below 20 gives -113, below 60 a level in -111..-60, and
        // otherwise a level in -59..-1.
        int level = kind < 10 ? 85 : kind < 20 ? -113 : kind < 60 ? uniform(-111, -60) : uniform(-59, -1);
        return device_.setGsmLevel(level);
    }
    if (roll < 40)
        return device_.setLine(uniform(0, LineCount));
    if (roll < 55)
        return device_.setCommutator(uniform(0, CommutatorCount - 1));
    if (roll < 70) {
        // The measurement cycle restarts at its first step in the new mode.
        cycleStep_ = 0;
        return device_.setMode(uniform(0, ModeCount - 1));
    }
    if (roll < 76)
        return device_.setConnected(!device_.state().connected);
    if (roll < 84)
        return dtmfMessage(dtmfDigits[uniform(0, 11)]);
    if (roll < 92)
        return noticeMessage(static_cast<Notice>(uniform(0, 4)));
    if (roll < 96)
        return percent() < 50 ? noticeMessage(Notice::I2cNotEnabled) : dangerousVoltageMessage(uniform(60, 240));
    return device_.versionMessages()[static_cast<std::size_t>(uniform(0, 2))];
}

} // namespace zelsim
