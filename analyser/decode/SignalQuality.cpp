/*
 * Parses +CSQ and +CESQ answers into raw indices, converts the indices to dBm or dB, and renders
 * them as Russian text or as a chart sample. Parsing goes through inRange, which rejects a field
 * that is missing, is not a number, or is outside its range unless it equals the field's "not
 * known" value. The text helpers rely on that range to pick their edge wording and table entries.
 * signalFrom picks one measure per line and scores it with signalLevel, the same scoring the text
 * helpers append as "уровень N из 5".
 */
#include "analyser/decode/SignalQuality.h"

#include "analyser/decode/AnswerFields.h"

#include <array>
#include <vector>

namespace analyser::decode {
namespace {

constexpr int NotKnown = 99;
constexpr int NotKnownWide = 255;
constexpr const char* NoData = "нет данных";

std::optional<int> inRange(const std::vector<Field>& fields, std::size_t i, int max, int unknown) {
    const auto n = fieldNumber(fields, i);
    if (!n || (*n != unknown && (*n < 0 || *n > max)))
        return std::nullopt;
    return static_cast<int>(*n);
}

// Each index maps linearly to the lower edge of its step: rssi 10 gives -113 + 20 = -93 dBm, and
// rsrp 50 gives -91 dBm.
int rssiDbm(int rssi) {
    return -113 + 2 * rssi;
}
int rxlevDbm(int rxlev) {
    return -111 + rxlev;
}
int rscpDbm(int rscp) {
    return -121 + rscp;
}
int rsrpDbm(int rsrp) {
    return -141 + rsrp;
}

// RXQUAL classes as bit error rates.
std::string berText(int ber) {
    // Indexed directly by ber, so ber must be 0..7 or 99, which both parse functions ensure.
    static constexpr std::array<const char*, 8> Rates = {"менее 0,2 %", "0,2–0,4 %", "0,4–0,8 %",  "0,8–1,6 %",
                                                         "1,6–3,2 %",   "3,2–6,4 %", "6,4–12,8 %", "более 12,8 %"};
    if (ber == NotKnown)
        return NoData;
    return std::to_string(ber) + " (" + Rates[static_cast<std::size_t>(ber)] + ")";
}

// Half-decibel steps written with a decimal comma.
std::string halfDb(int halves) {
    // The sign is handled apart because integer division truncates toward zero. -1 half must read
    // "-0,5", but -1 / 2 alone would give 0 and lose the sign. Example: -39 halves gives "-19,5".
    std::string s = halves < 0 ? "-" : "";
    const int a = halves < 0 ? -halves : halves;
    s += std::to_string(a / 2);
    if (a % 2)
        s += ",5";
    return s;
}

std::string levelText(SignalMeasure measure, int dBm) {
    return ", уровень " + std::to_string(signalLevel(measure, dBm)) + " из 5";
}

std::string rssiText(int rssi) {
    if (rssi == NotKnown)
        return NoData;
    std::string s = std::to_string(rssiDbm(rssi)) + " дБм";
    // The end indices are open-ended, so their text is replaced, but the level still comes from
    // the formula: rssi 0 scores -113 dBm, which is level 0.
    if (rssi == 0)
        s = "-113 дБм и ниже";
    else if (rssi == 31)
        s = "-51 дБм и выше";
    return s + levelText(SignalMeasure::Rssi, rssiDbm(rssi));
}

std::string rxlevText(int rxlev) {
    if (rxlev == NotKnown)
        return NoData;
    std::string s = "от " + std::to_string(rxlevDbm(rxlev)) + " до " + std::to_string(rxlevDbm(rxlev) + 1) + " дБм";
    if (rxlev == 0)
        s = "ниже -110 дБм";
    else if (rxlev == 63)
        s = "-48 дБм и выше";
    // RXLEV is a GSM measure, so it is scored with the RSSI thresholds.
    return s + levelText(SignalMeasure::Rssi, rxlevDbm(rxlev));
}

std::string rscpText(int rscp) {
    if (rscp == NotKnownWide)
        return NoData;
    std::string s = "от " + std::to_string(rscpDbm(rscp)) + " до " + std::to_string(rscpDbm(rscp) + 1) + " дБм";
    if (rscp == 0)
        s = "ниже -120 дБм";
    else if (rscp == 96)
        s = "-25 дБм и выше";
    return s + levelText(SignalMeasure::Rscp, rscpDbm(rscp));
}

std::string rsrpText(int rsrp) {
    if (rsrp == NotKnownWide)
        return NoData;
    std::string s = "от " + std::to_string(rsrpDbm(rsrp)) + " до " + std::to_string(rsrpDbm(rsrp) + 1) + " дБм";
    if (rsrp == 0)
        s = "ниже -140 дБм";
    else if (rsrp == 97)
        s = "-44 дБм и выше";
    return s + levelText(SignalMeasure::Rsrp, rsrpDbm(rsrp));
}

std::string ecnoText(int ecno) {
    if (ecno == NotKnownWide)
        return NoData;
    if (ecno == 0)
        return "ниже -24 дБ";
    if (ecno == 49)
        return "0 дБ и выше";
    // ecno 10 gives -39 and -38 half-decibels, so the text is "от -19,5 до -19 дБ".
    return "от " + halfDb(-49 + ecno) + " до " + halfDb(-48 + ecno) + " дБ";
}

std::string rsrqText(int rsrq) {
    if (rsrq == NotKnownWide)
        return NoData;
    if (rsrq == 0)
        return "ниже -19,5 дБ";
    if (rsrq == 34)
        return "-3 дБ и выше";
    // rsrq 5 gives -35 and -34 half-decibels, so the text is "от -17,5 до -17 дБ".
    return "от " + halfDb(-40 + rsrq) + " до " + halfDb(-39 + rsrq) + " дБ";
}

} // namespace

std::optional<Csq> parseCsq(std::string_view text) {
    const auto fields = splitFields(text);
    if (fields.size() < 2)
        return std::nullopt;
    // Both fields must pass. A line with more than two fields is still accepted, and the extra
    // fields are ignored.
    const auto rssi = inRange(fields, 0, 31, NotKnown);
    const auto ber = inRange(fields, 1, 7, NotKnown);
    if (!rssi || !ber)
        return std::nullopt;
    return Csq{*rssi, *ber};
}

std::optional<Cesq> parseCesq(std::string_view text) {
    const auto fields = splitFields(text);
    if (fields.size() < 6)
        return std::nullopt;
    const auto rxlev = inRange(fields, 0, 63, NotKnown);
    const auto ber = inRange(fields, 1, 7, NotKnown);
    const auto rscp = inRange(fields, 2, 96, NotKnownWide);
    const auto ecno = inRange(fields, 3, 49, NotKnownWide);
    const auto rsrq = inRange(fields, 4, 34, NotKnownWide);
    const auto rsrp = inRange(fields, 5, 97, NotKnownWide);
    if (!rxlev || !ber || !rscp || !ecno || !rsrq || !rsrp)
        return std::nullopt;
    return Cesq{*rxlev, *ber, *rscp, *ecno, *rsrq, *rsrp};
}

int signalLevel(SignalMeasure measure, int dBm) {
    // The top threshold depends on the measure, and each lower level sits 10 dB below the one
    // above. For RSRP at -95 dBm the loop tests -80, -90 and -100, then returns 3. Anything under
    // the level-1 threshold is 0.
    int best = -65;
    if (measure == SignalMeasure::Rscp)
        best = -75;
    else if (measure == SignalMeasure::Rsrp)
        best = -80;
    for (int level = 5; level > 0; --level)
        if (dBm >= best - 10 * (5 - level))
            return level;
    return 0;
}

std::optional<SignalSample> signalFrom(std::string_view line) {
    const InfoLine info = splitInfo(line);
    const auto sample = [](SignalMeasure m, int dBm) { return SignalSample{dBm, signalLevel(m, dBm), m}; };
    if (info.name == "+CSQ") {
        const auto csq = parseCsq(info.rest);
        if (!csq || csq->rssi == NotKnown)
            return std::nullopt;
        return sample(SignalMeasure::Rssi, rssiDbm(csq->rssi));
    }
    if (info.name == "+CESQ") {
        const auto cesq = parseCesq(info.rest);
        if (!cesq)
            return std::nullopt;
        // The first known measure in RSRP, RSCP, RXLEV order wins. When all three are unknown, the
        // line falls through to nullopt even though it parsed.
        if (cesq->rsrp != NotKnownWide)
            return sample(SignalMeasure::Rsrp, rsrpDbm(cesq->rsrp));
        if (cesq->rscp != NotKnownWide)
            return sample(SignalMeasure::Rscp, rscpDbm(cesq->rscp));
        if (cesq->rxlev != NotKnown)
            return sample(SignalMeasure::Rssi, rxlevDbm(cesq->rxlev));
    }
    return std::nullopt;
}

std::string describeCsq(std::string_view fields) {
    const auto csq = parseCsq(fields);
    if (!csq)
        return {};
    return "Сигнал: " + rssiText(csq->rssi) + "; ошибки (BER): " + berText(csq->ber);
}

std::string describeCesq(std::string_view fields) {
    const auto c = parseCesq(fields);
    if (!c)
        return {};
    std::string out;
    // Values reading "нет данных" are left out and the rest are joined with "; ". If every measure
    // is unknown, the result becomes "Сигнал: нет данных".
    const auto add = [&out](const std::string& label, const std::string& value) {
        if (value == NoData)
            return;
        out += (out.empty() ? "" : "; ") + label + ": " + value;
    };
    add("GSM RXLEV", rxlevText(c->rxlev));
    add("BER", c->ber == NotKnown ? NoData : berText(c->ber));
    add("UMTS RSCP", rscpText(c->rscp));
    add("Ec/Io", ecnoText(c->ecno));
    add("LTE RSRQ", rsrqText(c->rsrq));
    add("LTE RSRP", rsrpText(c->rsrp));
    return "Сигнал: " + (out.empty() ? std::string(NoData) : out);
}

} // namespace analyser::decode
