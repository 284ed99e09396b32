// Names parameterised cases after the `title` field of their table row.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace scripts_test {

struct CaseTitle {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.title;
    }
};

} // namespace scripts_test
