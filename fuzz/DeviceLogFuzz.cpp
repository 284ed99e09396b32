// ZELview's poll over the line-test device's log: raw bytes from the port in polls of any
// size go through the filter, the accumulator and the frame parser into the device state.
// Checked: the filter keeps exactly the characters of the frame alphabet, in order; after a
// poll the accumulator holds no complete frame (an incomplete one, or the start of a tag);
// the state fields stay in their ranges, every status is one the device can give, the
// versions are at most five characters; the lamps play without leaving their rhythm.
#include "fuzz/FuzzSupport.h"
#include "monitor/DeviceState.h"
#include "monitor/FramePump.h"
#include "monitor/LampBlink.h"
#include "monitor/ReceiveFilter.h"

#include <cmath>
#include <string>

namespace {

using namespace monitor;

bool inAlphabet(char c) {
    return ReceiveAlphabet.find(c) != std::string_view::npos;
}

bool alphabetOnly(std::string_view s) {
    for (char c : s)
        if (!inAlphabet(c))
            return false;
    return true;
}

class CheckingSink final : public FrameSink {
  public:
    bool picturesLoad = true;
    void addMemoLine(std::string_view line) override { FUZZ_CHECK(alphabetOnly(line)); }
    void versionsChanged() override {}
    void generatorCaptions(int generator, std::string_view f, std::string_view t, std::string_view p) override {
        FUZZ_CHECK(generator == 1 || generator == 2);
        FUZZ_CHECK(alphabetOnly(f) && alphabetOnly(t) && alphabetOnly(p));
    }
    bool showGsmPicture(const std::string& file) override {
        FUZZ_CHECK(file.starts_with("GSMlevel_") && file.ends_with(".bmp"));
        return picturesLoad;
    }
};

bool validStatus(int s) {
    return s == ValueStatus::Normal || s == ValueStatus::Attention || s == ValueStatus::Alarm ||
           s == ValueStatus::DangerousVoltage || s == ValueStatus::Restarted || s == ValueStatus::None;
}

bool validReal(float v) {
    return std::isfinite(v);
}

void checkState(const DeviceState& s) {
    FUZZ_CHECK(s.Line >= 0 && s.Line <= 3);
    FUZZ_CHECK(s.Commutator >= 0 && s.Commutator <= 7);
    FUZZ_CHECK(s.Mode >= 0 && s.Mode <= 14);
    FUZZ_CHECK(validStatus(s.ResistanceStatus));
    FUZZ_CHECK(validStatus(s.VoltageStatus));
    FUZZ_CHECK(validStatus(s.LineCapacitanceStatus));
    FUZZ_CHECK(validStatus(s.AsymmetryStatus));
    FUZZ_CHECK(validReal(s.Resistance) && validReal(s.Voltage) && validReal(s.ResistanceDifference));
    FUZZ_CHECK(s.DeviceVersion == NoDataText || s.DeviceVersion.size() <= 5);
    FUZZ_CHECK(s.AtmegaVersion == NoDataText || s.AtmegaVersion.size() <= 5);
    FUZZ_CHECK(s.HardVersion == NoDataText || s.HardVersion.size() <= 5);
}

void checkBlink(const LampBlink& b) {
    FUZZ_CHECK(b.halfPeriod >= 0);
    FUZZ_CHECK(b.firstTick >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    DeviceState state;
    LampBlinks blinks;
    LampColours lamps;
    CheckingSink sink;
    FramePump pump;
    while (!in.empty()) {
        const std::uint8_t op = in.byte();
        const std::string_view raw = in.take(op & 0x7F ? op & 0x7F : 256);
        sink.picturesLoad = (op & 0x80) == 0 || (op & 0x7F) > 4;

        std::string reference;
        for (char c : raw)
            if (inAlphabet(c))
                reference.push_back(c);
        FUZZ_CHECK(FilterReceived(raw) == reference);

        const bool applied = pump.feed(raw, FrameTarget{state, blinks, sink});
        const std::string_view rest = pump.receiveText().text();
        FUZZ_CHECK(alphabetOnly(rest));
        if (applied) {
            const std::size_t open = rest.find("ZEL>");
            if (open != std::string_view::npos)
                FUZZ_CHECK(rest.find("<ZEL", open + 4) == std::string_view::npos);
            else
                FUZZ_CHECK(rest.empty() || rest == "Z" || rest == "ZE" || rest == "ZEL");
        }
        checkState(state);
        UpdateLamps(blinks, state, lamps);
        checkBlink(blinks.line);
        checkBlink(blinks.commutator);
        checkBlink(blinks.level);
    }
    return 0;
}
