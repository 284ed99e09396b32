// Signal quality answers: "+CSQ: <rssi>,<ber>" and "+CESQ: <rxlev>,<ber>,<rscp>,<ecno>,<rsrq>,<rsrp>".
//
// Values: rssi 0..31 is -113 + 2n dBm (0 is -113 dBm or less, 31 is -51 dBm or more); rxlev
// 0..63 is -111 + n dBm (the lower edge of its 1 dB step); rscp 0..96 is -121 + n dBm; rsrp
// 0..97 is -141 + n dBm; ecno 0..49 is -24.5 + n/2 dB; rsrq 0..34 is -20 + n/2 dB; ber 0..7
// is the RXQUAL class. 99 (rssi, rxlev, ber) and 255 (the others) are "нет данных".
//
// Level 0..5 for the chart, by the measure's own thresholds, so 3 means a usable signal in any
// network:
//   RSSI (GSM):   >= -65 → 5, >= -75 → 4, >= -85 → 3, >= -95 → 2, >= -105 → 1, else 0
//   RSCP (UMTS):  >= -75 → 5, >= -85 → 4, >= -95 → 3, >= -105 → 2, >= -115 → 1, else 0
//   RSRP (LTE):   >= -80 → 5, >= -90 → 4, >= -100 → 3, >= -110 → 2, >= -120 → 1, else 0
// A +CESQ line gives the sample of the most advanced network it reports: RSRP, else RSCP,
// else RXLEV.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace analyser::decode {

enum class SignalMeasure { Rssi, Rscp, Rsrp };

struct SignalSample {
    int dBm = 0;
    int level = 0; // 0..5
    SignalMeasure measure = SignalMeasure::Rssi;

    bool operator==(const SignalSample&) const = default;
};

struct Csq {
    int rssi = 99;
    int ber = 99;
};

struct Cesq {
    int rxlev = 99;
    int ber = 99;
    int rscp = 255;
    int ecno = 255;
    int rsrq = 255;
    int rsrp = 255;
};

// nullopt when the fields are missing, not numbers, or out of their ranges.
std::optional<Csq> parseCsq(std::string_view fields);
std::optional<Cesq> parseCesq(std::string_view fields);

int signalLevel(SignalMeasure measure, int dBm);

// The sample of a "+CSQ: ..." or "+CESQ: ..." line; nullopt for other lines and for "not known".
std::optional<SignalSample> signalFrom(std::string_view line);

// Russian descriptions of the fields after the colon; empty when the fields do not parse.
std::string describeCsq(std::string_view fields);
std::string describeCesq(std::string_view fields);

} // namespace analyser::decode
