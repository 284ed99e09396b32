// What the simulated modem remembers: the settings AT commands change (a profile that AT&W
// saves and ATZ restores) and the timings fixed on the command line.
#pragma once

#include "SimClock.h"

#include <array>
#include <map>
#include <string>

namespace modemsim {

struct ModemProfile {
    bool echo = true;    // E
    bool verbose = true; // V: words, else numbers
    bool quiet = false;  // Q: no result codes
    int dcdMode = 1;     // &C
    int dtrMode = 2;     // &D
    int dteFlow = 2;     // +IFC
    int dceFlow = 2;
    long baudRate = 115200;                           // +IPR
    int smsTextMode = 0;                              // +CMGF
    int regReport = 0;                                // +CREG=<n>
    int errorReport = 0;                              // +CMEE: 0 ERROR, 1 numbers, 2 texts
    int callerId = 0;                                 // +CLIP
    int ringFormat = 0;                               // +CRC: 1 "+CRING: ASYNC" instead of RING
    int ussdReport = 0;                               // +CUSD=<n>
    std::array<int, 5> newMessages = {2, 1, 0, 0, 0}; // +CNMI <mode>,<mt>,<bm>,<ds>,<bfr>
    std::string charset = "IRA";                      // +CSCS
    std::string serviceCentre = "+79000000000";       // +CSCA
    int indications = 0;                              // +WIND
    int userApplication = 0;                          // +WOPEN
    int autoAnswerRings = 0;                          // S0
    int answerWaitSeconds = 30;                       // S7
    sim::Millis guardTime{1000};                      // S12, in 1/50 s steps when set by ATS12
    // Accepted "+NAME=value" settings that the simulator keeps only to read them back.
    std::map<std::string, std::string> kept;

    bool operator==(const ModemProfile&) const = default;
};

struct ModemTimings {
    sim::Millis ringInterval{2000};
    sim::Millis restartDelay{1500};
    sim::Millis nakInterval{3000};     // firmware loading: NAK re-announce until the first block
    sim::Millis blockTimeout{10000};   // firmware loading: silence inside or between blocks
    sim::Millis nextImageWindow{5000}; // after an upload, a block starts the next one at once;
                                       // when none has, the modem restarts with the new image
    sim::Millis signalStep{3000};      // the signal level's walk
    sim::Millis cellChange{60000};     // a move to another cell now and then (0: never)
    // The network's answer times, scaled by slowPercent (see scaled()).
    sim::Millis registration{2000};
    sim::Millis operatorScanShortest{3000}; // AT+COPS=?
    sim::Millis operatorScanLongest{8000};
    sim::Millis ussdAnswer{1500};
    sim::Millis messageSend{1000};
    int slowPercent = 100;

    sim::Millis scaled(sim::Millis base) const { return base * slowPercent / 100; }
};

// Result codes with their numeric forms (ATV0).
enum class ResultCode { Ok = 0, Connect = 1, Ring = 2, NoCarrier = 3, Error = 4, Busy = 7, NoAnswer = 8 };

struct ModemIdentity {
    std::string manufacturer = "MODEM-SIM";
    std::string model = "GSM modem simulator";
    std::string revision = "modem-sim 1.0";
    std::string serial = "356000000000001";
    std::string subscriber = "250990000000001"; // the SIM's IMSI (AT+CIMI)
};

} // namespace modemsim
