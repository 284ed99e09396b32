#include "terminal/AsciiViewModel.h"

#include <gtest/gtest.h>

#include <vector>

TEST(AsciiView, LinesShowTheCodeTwoSpacesAndTheCharacter) {
    terminal::AsciiViewModel model;
    const std::uint8_t bytes[] = {65, 0xC0, 13};
    model.addBytes(bytes, 3);
    ASSERT_EQ(model.lineCount(), 3u);
    EXPECT_EQ(model.lineText(0), "65  A");
    EXPECT_EQ(model.lineText(1), QString::fromUtf8("192  А"));
    EXPECT_EQ(model.lineText(2), QString("13  \r"));
}

TEST(AsciiView, EmptiesItselfWhenTheLine16384Arrives) {
    terminal::AsciiViewModel model;
    std::vector<std::uint8_t> burst(20000, 'x');
    model.addBytes(burst.data(), burst.size());
    EXPECT_EQ(model.lineCount(), 3617u);
    EXPECT_EQ(model.rowCount(), 3617);

    terminal::AsciiViewModel stepwise;
    for (int i = 0; i < 16383; ++i)
        stepwise.addBytes(burst.data(), 1);
    EXPECT_EQ(stepwise.lineCount(), 16383u);
    stepwise.addBytes(burst.data(), 1);
    EXPECT_EQ(stepwise.lineCount(), 1u);
}
