// A scroll bar drawn from kept pictures looks exactly like one the style draws live: at every
// position, after a resize, disabled, and after its colours change.
#include "terminal/CachedScrollBarStyle.h"
#include "tests/support/Pictures.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

struct Bars {
    QScrollBar live{Qt::Vertical};
    QScrollBar kept{Qt::Vertical};
    Bars() {
        terminal::CachedScrollBarStyle::install(&kept);
        for (QScrollBar* bar : {&live, &kept}) {
            bar->resize(17, 492);
            bar->setRange(0, 6000 - 492);
            bar->setPageStep(492);
            bar->setSingleStep(12);
        }
    }
    void set(int value) {
        live.setValue(value);
        kept.setValue(value);
    }
    // The pixels that differ between the two pictures.
    int differences() { return test_support::differingPixels(live.grab().toImage(), kept.grab().toImage()); }
};

TEST(CachedScrollBarStyle, LooksLikeTheLiveBarAtEveryPositionSizeAndState) {
    ASSERT_EQ(QApplication::style()->name().toLower(), QStringLiteral("fusion")) << "the kept pictures are Fusion's";
    Bars bars;
    const int max = bars.live.maximum();
    for (int value : {0, 1, 12, 300, max / 2, max - 13, max - 1, max, 0}) {
        bars.set(value);
        EXPECT_EQ(bars.differences(), 0) << "at " << value;
    }
    for (QScrollBar* bar : {&bars.live, &bars.kept})
        bar->resize(17, 300);
    bars.set(max / 3);
    EXPECT_EQ(bars.differences(), 0) << "after a resize";
    bars.live.setEnabled(false);
    bars.kept.setEnabled(false);
    EXPECT_EQ(bars.differences(), 0) << "disabled";
    QPalette red = bars.live.palette();
    red.setColor(QPalette::Button, QColor(200, 40, 40));
    bars.live.setPalette(red);
    bars.kept.setPalette(red);
    bars.live.setEnabled(true);
    bars.kept.setEnabled(true);
    EXPECT_EQ(bars.differences(), 0) << "other colours";
}

} // namespace
