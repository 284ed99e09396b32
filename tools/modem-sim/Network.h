// The network as the modem sees it: the operators it can find, which one it is registered
// with, in which location area and cell. Registration takes time (searching first); now and
// then the modem moves to another cell. The modem compares state, area and cell with what it
// last reported (+CREG). The same seed gives the same cells. Not thread-safe.
#pragma once

#include "ErrorCodes.h"
#include "SimClock.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace modemsim {

// Registration states as +CREG reports them.
namespace reg {
inline constexpr int NotSearching = 0;
inline constexpr int Home = 1;
inline constexpr int Searching = 2;
inline constexpr int Denied = 3;
inline constexpr int Unknown = 4;
inline constexpr int Roaming = 5;
} // namespace reg

struct NetworkOperator {
    std::string_view longName, shortName, numeric;
    int listStatus;   // in the AT+COPS=? list: 1 available, 3 forbidden
    int registeredAs; // reg::Home or reg::Roaming
};

class Network {
  public:
    struct Settings {
        unsigned seed = 1;
        sim::Millis registrationTime{2000};
        sim::Millis cellChangeInterval{0}; // on average; 0: the modem stays in its cell
    };

    // Registered with the home network from the start.
    Network(Settings settings, sim::TimePoint now);

    // +COPS=<mode>[,<format>[,<oper>]]. On success `busy` is how long the command takes
    // (registration). An unknown operator gives "no network service", a forbidden one
    // "PLMN not allowed".
    std::optional<ModemError> select(int mode, std::optional<int> format, std::string_view oper, sim::TimePoint now,
                                     sim::Millis& busy);
    void detach();                                  // +CFUN=0, or a restart begins
    void attach(sim::TimePoint now);                // searches, then registers automatically
    void setStatus(int status, sim::TimePoint now); // forced from the console

    void tick(sim::TimePoint now);
    std::optional<sim::TimePoint> deadline() const;

    int status() const { return status_; }
    bool registered() const { return status_ == reg::Home || status_ == reg::Roaming; }
    int mode() const { return mode_; }
    std::uint16_t areaCode() const { return lac_; }
    std::uint32_t cellId() const { return ci_; }
    int accessTechnology() const { return 0; } // GSM

    // "+CREG: <stat>[,"<lac>","<ci>",<AcT>]" (n = 2 adds the location when registered);
    // with `readForm` the setting n comes first, as AT+CREG? answers.
    std::string registrationLine(int n, bool readForm) const;
    std::string operatorLine() const; // AT+COPS?
    std::string operatorList() const; // AT+COPS=?, the current operator marked 2

  private:
    void startSearch(int operatorIndex, sim::TimePoint now);
    void moveCell(bool newArea);
    void scheduleCellChange(sim::TimePoint now);

    Settings settings_;
    std::mt19937 random_;
    int status_ = reg::Home;
    int mode_ = 0;   // 0 automatic, 1 manual, 2 deregistered
    int format_ = 0; // 0 long name, 1 short, 2 numeric
    int operator_ = 0;
    int target_ = 0; // the operator being searched for
    std::uint16_t lac_ = 0;
    std::uint32_t ci_ = 0;
    std::optional<sim::TimePoint> registerAt_;
    std::optional<sim::TimePoint> cellChangeAt_;
};

} // namespace modemsim
