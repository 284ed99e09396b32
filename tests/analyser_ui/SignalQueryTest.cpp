// When the periodic signal query may write: only into a quiet terminal, never into another
// exchange; its own lost answer does not stop it for good.
#include "analyser/ui/SignalQuery.h"

#include <gtest/gtest.h>

namespace analyser_ui {
namespace {

// Baseline state that the first table row shows to be allowed: the port is open and terminal mode
// is on, and every other field keeps its default. Each other row changes just one field from here.
QueryState quiet() {
    QueryState s;
    s.portOpen = true;
    s.terminalMode = true;
    return s;
}

struct Case {
    const char* name;
    QueryState state;
    bool allowed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Applies the lambda to a copy of quiet(). Each row then differs from the allowed case in a single
// field, so a false result can only come from that field.
template <typename Change> QueryState with(Change change) {
    QueryState s = quiet();
    change(s);
    return s;
}

class QueryStates : public ::testing::TestWithParam<Case> {};

TEST_P(QueryStates, DecideAlone) {
    const SignalQuery query;
    // A fresh SignalQuery has recorded no send, so only the state decides; the time 1000 plays no
    // part here.
    EXPECT_EQ(query.maySend(GetParam().state, 1000), GetParam().allowed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QueryStates,
    ::testing::Values(Case{"a quiet terminal", quiet(), true},
                      Case{"no port", with([](QueryState& s) { s.portOpen = false; }), false},
                      Case{"another tab or a script's log", with([](QueryState& s) { s.terminalMode = false; }), false},
                      Case{"a script runs", with([](QueryState& s) { s.scriptRunning = true; }), false},
                      Case{"a transfer holds the exchange", with([](QueryState& s) { s.exchangeHeld = true; }), false},
                      Case{"a data call", with([](QueryState& s) { s.online = true; }), false},
                      Case{"half a line typed", with([](QueryState& s) { s.lineOpen = true; }), false},
                      Case{"a command of the user's awaits its result", with([](QueryState& s) { s.runningId = 7; }),
                           false}),
    [](const ::testing::TestParamInfo<Case>& c) {
        // gtest accepts only letters, digits and underscores in test names, so the row's text is
        // cut down to its letters and digits: "no port" becomes "noport". The cast to unsigned
        // char keeps isalnum defined for bytes above 127.
        std::string name;
        for (const char* p = c.param.name; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(SignalQuery, WaitsForItsOwnAnswerButNotForEver) {
    // The query waits 30000 ms for its own answer. sent(5, 1000) records command id 5 at time
    // 1000, so the wait ends at 31000: 30999 is refused and 31000 is allowed.
    SignalQuery query(30000);
    query.sent(5, 1000);
    QueryState running = quiet();
    running.runningId = 5;
    EXPECT_FALSE(query.maySend(running, 1000 + 29999)) << "the answer may still come";
    EXPECT_TRUE(query.maySend(running, 1000 + 30000)) << "the modem lost it: the next query may go";
    running.runningId = 6;
    // Even 90 s later a different running id (6) still blocks, because the timeout only releases
    // the query's own command.
    EXPECT_FALSE(query.maySend(running, 1000 + 90000)) << "another command is never cut short";
    // count() is still 1 after three maySend calls: deciding never counts as a send.
    EXPECT_EQ(query.count(), 1u);
}

TEST(SignalQuery, SendsTheSignalQualityCommandWithItsCarriageReturn) {
    EXPECT_STREQ(SignalQuery::Command, "AT+CSQ\r");
}

} // namespace
} // namespace analyser_ui
