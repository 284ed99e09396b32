/*
 * Checks serial::naturalLess, an order for port names that compares runs of digits by value, so
 * ttyS2 comes before ttyS10. Each listed pair must hold one way and fail the other way. Equal
 * names must compare false. std::sort with it must give a person's counting order.
 */
#include "serial/Port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct OrderCase {
    const char* smaller;
    const char* larger;
};

class NaturalOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NaturalOrder, PutsTheSmallerNameFirstAndNeverBoth) {
    const auto& [smaller, larger] = GetParam();
    EXPECT_TRUE(serial::naturalLess(smaller, larger)) << smaller << " < " << larger;
    EXPECT_FALSE(serial::naturalLess(larger, smaller)) << larger << " < " << smaller;
}

// The twenty-digit pair is larger than 64 bits can hold, so digit runs cannot be compared by
// converting them to an integer. ttyS01 before ttyS1 requires that, when two runs have equal
// value, the run with more leading zeros comes first.
INSTANTIATE_TEST_SUITE_P(
    Names, NaturalOrder,
    ::testing::Values(OrderCase{"/dev/ttyS2", "/dev/ttyS10"}, OrderCase{"/dev/ttyS9", "/dev/ttyS10"},
                      OrderCase{"/dev/ttyACM0", "/dev/ttyS0"}, OrderCase{"/dev/ttyS1", "/dev/ttyUSB0"},
                      OrderCase{"/dev/ttyUSB2", "/dev/ttyUSB11"}, OrderCase{"tty", "tty0"}, OrderCase{"a2b3", "a2b10"},
                      OrderCase{"a10b1", "a11b0"}, OrderCase{"COM2", "COM10"},
                      OrderCase{"x99999999999999999999", "x100000000000000000000"}, OrderCase{"ttyS01", "ttyS1"},
                      OrderCase{"ttyS007", "ttyS8"}));

// std::sort needs a strict weak ordering, so a name must never be less than itself, the empty name
// included.
TEST(NaturalOrderTotal, IsIrreflexiveSoEqualNamesStayTogether) {
    EXPECT_FALSE(serial::naturalLess("/dev/ttyS3", "/dev/ttyS3"));
    EXPECT_FALSE(serial::naturalLess("", ""));
}

TEST(NaturalOrderTotal, SortsAMixedListTheWayAPersonCounts) {
    std::vector<std::string> names{"/dev/ttyUSB10", "/dev/ttyS10",  "/dev/ttyS2",
                                   "/dev/ttyUSB1",  "/dev/ttyACM0", "/dev/ttyS1"};
    std::sort(names.begin(), names.end(), serial::naturalLess);
    EXPECT_EQ(names, (std::vector<std::string>{"/dev/ttyACM0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS10",
                                               "/dev/ttyUSB1", "/dev/ttyUSB10"}));
}

} // namespace
