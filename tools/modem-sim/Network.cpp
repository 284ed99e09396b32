/*
 * Models the network's side of registration for the modem: three fixed operators, a registration
 * state, and a location area and cell drawn from a seeded generator. select, attach, detach and
 * setStatus change the state or arm registerAt_. tick must be called as time passes to finish a
 * pending registration and to move cells when cellChangeAt_ falls due, and deadline tells when
 * that is. registrationLine, operatorLine and operatorList format the state as +CREG and +COPS
 * answers.
 */
#include "Network.h"

#include <array>
#include <cstdio>

namespace modemsim {

namespace {

// Index 0 is the operator that automatic mode searches for; the third is listed as forbidden (3),
// so select refuses it.
constexpr std::array<NetworkOperator, 3> operators = {{
    {"MODEM-SIM NET", "MSIM", "25099", 1, reg::Home},
    {"OTHER NET", "OTHER", "25098", 1, reg::Roaming},
    {"CLOSED NET", "CLOSED", "25097", 3, reg::Denied},
}};

std::string hex(unsigned value, int digits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*X", digits, value);
    return buf;
}

std::string_view nameIn(const NetworkOperator& op, int format) {
    // Picks the name that the +COPS <format> asks for: 1 short, 2 numeric, any other value the
    // long name.
    return format == 1 ? op.shortName : format == 2 ? op.numeric : op.longName;
}

} // namespace

Network::Network(Settings settings, sim::TimePoint now) : settings_(settings), random_(settings.seed) {
    moveCell(true);
    scheduleCellChange(now);
}

// A new area draws a LAC in 0x0100..0xfffe, and every call draws a cell id in 1..0xffff, so both
// always fit four hex digits in registrationLine.
void Network::moveCell(bool newArea) {
    if (newArea)
        lac_ = static_cast<std::uint16_t>(std::uniform_int_distribution<int>(0x0100, 0xfffe)(random_));
    ci_ = static_cast<std::uint32_t>(std::uniform_int_distribution<int>(1, 0xffff)(random_));
}

void Network::scheduleCellChange(sim::TimePoint now) {
    cellChangeAt_.reset();
    if (settings_.cellChangeInterval.count() <= 0)
        return;
    // Between half and one and a half times the interval.
    auto half = settings_.cellChangeInterval.count() / 2;
    // Example: an interval of 10000 ms gives half 5000 and a draw of 0..10000, so the change comes
    // 5 to 15 s from now.
    cellChangeAt_ = now + sim::Millis(half + std::uniform_int_distribution<long>(0, 2 * half)(random_));
}

void Network::startSearch(int operatorIndex, sim::TimePoint now) {
    target_ = operatorIndex;
    status_ = reg::Searching;
    registerAt_ = now + settings_.registrationTime;
}

std::optional<ModemError> Network::select(int mode, std::optional<int> format, std::string_view oper,
                                          sim::TimePoint now, sim::Millis& busy) {
    busy = sim::Millis(0);
    if (format)
        format_ = *format;
    switch (mode) {
    case 0:
        mode_ = 0;
        // Already registered with the home operator: there is nothing to search, and busy stays 0,
        // so the command answers at once.
        if (!(registered() && operator_ == 0)) {
            startSearch(0, now);
            busy = settings_.registrationTime;
        }
        return std::nullopt;
    case 1:
    case 4:
        for (std::size_t i = 0; i < operators.size(); ++i) {
            if (nameIn(operators[i], format_) != oper)
                continue;
            // A forbidden operator fails under mode 1; mode 4 falls back to automatic selection
            // instead, as it also does below for a name that matches no operator.
            if (operators[i].listStatus == 3)
                return mode == 4 ? select(0, std::nullopt, {}, now, busy) : std::optional(cme::PlmnNotAllowed);
            mode_ = 1;
            if (!(registered() && operator_ == static_cast<int>(i))) {
                startSearch(static_cast<int>(i), now);
                busy = settings_.registrationTime;
            }
            return std::nullopt;
        }
        return mode == 4 ? select(0, std::nullopt, {}, now, busy) : std::optional(cme::NoNetworkService);
    case 2:
        mode_ = 2;
        detach();
        return std::nullopt;
    case 3:
        return std::nullopt;
    default:
        return cme::OperationNotSupported;
    }
}

void Network::detach() {
    registerAt_.reset();
    status_ = reg::NotSearching;
}

void Network::attach(sim::TimePoint now) {
    // Leaving the deregistered mode 2 switches to automatic; manual mode searches again for the
    // operator last registered with.
    if (mode_ == 2)
        mode_ = 0;
    startSearch(mode_ == 1 ? operator_ : 0, now);
}

void Network::setStatus(int status, sim::TimePoint now) {
    // Cancels any registration in progress, so a forced Searching (2) stays until select, attach
    // or another forced status changes it; becoming registered from unregistered picks a new area.
    registerAt_.reset();
    if ((status == reg::Home || status == reg::Roaming) && !registered())
        moveCell(true);
    status_ = status;
    scheduleCellChange(now);
}

void Network::tick(sim::TimePoint now) {
    if (registerAt_ && now >= *registerAt_) {
        registerAt_.reset();
        // Registering again with the same operator only changes the cell; another operator brings
        // a new area too.
        bool sameNetwork = operator_ == target_;
        operator_ = target_;
        moveCell(!sameNetwork);
        status_ = operators[static_cast<std::size_t>(operator_)].registeredAs;
        scheduleCellChange(now);
    }
    if (cellChangeAt_ && now >= *cellChangeAt_) {
        if (registered())
            moveCell(std::uniform_int_distribution<int>(0, 3)(random_) == 0); // now and then a new area too
        scheduleCellChange(now);
    }
}

std::optional<sim::TimePoint> Network::deadline() const {
    return sim::earliest(registerAt_, cellChangeAt_);
}

std::string Network::registrationLine(int n, bool readForm) const {
    std::string line = "+CREG: ";
    if (readForm)
        line += std::to_string(n) + ",";
    line += std::to_string(status_);
    // Example: n 2, readForm, Home, LAC 0x0ABC and cell 0x12 give +CREG: 2,1,"0ABC","0012",0.
    if (n == 2 && registered())
        line += ",\"" + hex(lac_, 4) + "\",\"" + hex(ci_, 4) + "\"," + std::to_string(accessTechnology());
    return line;
}

std::string Network::operatorLine() const {
    std::string line = "+COPS: " + std::to_string(mode_);
    if (registered())
        line += "," + std::to_string(format_) + ",\"" +
                std::string(nameIn(operators[static_cast<std::size_t>(operator_)], format_)) + "\"," +
                std::to_string(accessTechnology());
    return line;
}

std::string Network::operatorList() const {
    std::string line = "+COPS: ";
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const auto& op = operators[i];
        int listStatus = registered() && static_cast<int>(i) == operator_ ? 2 : op.listStatus;
        line += "(" + std::to_string(listStatus) + ",\"" + std::string(op.longName) + "\",\"" +
                std::string(op.shortName) + "\",\"" + std::string(op.numeric) + "\",0),";
    }
    // Each entry ends with a comma, so this adds the empty field before the mode and format
    // ranges: "...,0),,(0-4),(0-2)".
    return line + ",(0-4),(0-2)";
}

} // namespace modemsim
