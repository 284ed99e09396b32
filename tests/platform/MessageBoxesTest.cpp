/*
 * Exercises the recording message boxes: an answer is taken from the queue while it lasts, then
 * Yes is the default for Yes/No and Ok for Ok; every shown box is kept in order and onShow sees
 * each one as it comes.
 */
#include "platform/MessageBoxes.h"

#include <gtest/gtest.h>

using platform::BoxAnswer;
using platform::BoxButtons;
using platform::BoxIcon;

TEST(RecordingMessageBoxes, RecordsBoxesInOrderAndAnswersAsQueued) {
    platform::RecordingMessageBoxes boxes;
    boxes.answers = {BoxAnswer::No};
    int seen = 0;
    boxes.onShow = [&](const auto& box) { seen += box.text == "второй" ? 1 : 0; };

    EXPECT_EQ(boxes.show(nullptr, "Vantel", "первый", BoxIcon::Warning, BoxButtons::YesNo), BoxAnswer::No);
    EXPECT_EQ(boxes.show(nullptr, "", "второй", BoxIcon::Error, BoxButtons::YesNo), BoxAnswer::Yes);
    EXPECT_EQ(boxes.show(nullptr, "", "третий", BoxIcon::None, BoxButtons::Ok), BoxAnswer::Ok);

    ASSERT_EQ(boxes.boxes.size(), 3u);
    EXPECT_EQ(boxes.boxes[0].caption, "Vantel");
    EXPECT_EQ(boxes.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(boxes.boxes[1].icon, BoxIcon::Error);
    EXPECT_EQ(boxes.texts(), (std::vector<QString>{"первый", "второй", "третий"}));
    EXPECT_EQ(seen, 1);
}
