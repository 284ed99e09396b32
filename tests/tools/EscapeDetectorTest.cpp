// The "+++" escape with guard times, on made-up times (guard time 1000 ms).
#include "EscapeDetector.h"

#include <gtest/gtest.h>

namespace simtest {
namespace {

using namespace std::chrono_literals;

// One feed call: all of these bytes arrive together at atMs.
struct Arrival {
    int atMs;
    const char* bytes;
};

struct EscapeCase {
    const char* name;
    std::vector<Arrival> arrivals; // data mode starts at 0 ms
    int checkAtMs;
    bool escaped;
};

class EscapeSequence : public testing::TestWithParam<EscapeCase> {};

// reset(zero) starts data mode at 0 ms, so the silence before the first arrival is measured from
// there.
TEST_P(EscapeSequence, IsRecognisedOnlyBetweenGuardTimes) {
    const auto& c = GetParam();
    constexpr auto guard = 1000ms;
    modemsim::EscapeDetector detector;
    sim::TimePoint zero{};
    detector.reset(zero);
    for (const auto& a : c.arrivals)
        detector.feed(a.bytes, zero + std::chrono::milliseconds(a.atMs), guard);
    EXPECT_EQ(detector.escaped(zero + std::chrono::milliseconds(c.checkAtMs), guard), c.escaped);
}

// Worked cases with a 1000 ms guard: "+++" at 1000 ms has 1000 ms of quiet before it and is
// accepted at 2000 ms but not at 1999. A gap of a full guard time between plus signs breaks the
// run, so in the last case the '+' at 2000 ms starts a new run that "++" completes at 2100 ms.
INSTANTIATE_TEST_SUITE_P(
    Table, EscapeSequence,
    testing::Values(EscapeCase{"InOneRead", {{1000, "+++"}}, 2000, true},
                    EscapeCase{"OneByOne", {{1000, "+"}, {1500, "+"}, {1900, "+"}}, 2900, true},
                    EscapeCase{"NotYetSilentAfter", {{1000, "+++"}}, 1999, false},
                    EscapeCase{"NoSilenceBefore", {{999, "+++"}}, 2500, false},
                    EscapeCase{"DataRightBefore", {{1000, "x"}, {1500, "+++"}}, 3000, false},
                    EscapeCase{"DataRightAfter", {{1000, "+++"}, {1500, "x"}}, 3000, false},
                    EscapeCase{"InTheSameReadAsData", {{1000, "x+++"}}, 3000, false},
                    EscapeCase{"GapTooLongBetweenPlusSigns", {{1000, "+"}, {2000, "++"}}, 3500, false},
                    EscapeCase{"FourPlusSigns", {{1000, "++++"}}, 3000, false},
                    EscapeCase{"LateSecondPlusStartsAgain", {{1000, "+"}, {2000, "+"}, {2100, "++"}}, 3100, true}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace simtest
