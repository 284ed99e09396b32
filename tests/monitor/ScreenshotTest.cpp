// The window grabbed offscreen after the device reported a switch position: wires that
// carry the connection must be red on screen, idle ones blue.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include "tests/monitor/WindowFixture.h"

namespace monitor {
namespace {

// Indexed by switch position 0 to 7, so SwitchFrames[shot.commutator] is the report for that
// position.
const char* const SwitchFrames[] = {
    "ZEL> COMMUTATOR: OFF <ZEL",
    "ZEL> COMMUTATOR: SELECT *A_and_B* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *B_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A+B_and_ground* <ZEL",
    "ZEL> COMMUTATOR: SELECT *A+ground_and_B* <ZEL",
    "ZEL> COMMUTATOR: SELECT *B+ground_and_A* <ZEL",
    "ZEL> COMMUTATOR: SELECT *short circuit A+B+ground* <ZEL",
};

struct Shot {
    int commutator;
    const char* mode; // the frame that sets the measuring mode
    std::vector<const char*> red;
    std::vector<const char*> blue;
};

void PrintTo(const Shot& s, std::ostream* os) {
    *os << "position " << s.commutator;
}

// The colour on screen at the middle of a named control.
QColor colourAt(const QImage& screen, QWidget& window, const char* name) {
    // A missing control gives an invalid colour, which never equals red or blue, so a misspelt
    // name fails its expectation.
    auto* w = window.findChild<QWidget*>(name);
    if (!w)
        return {};
    // The centre is mapped into window coordinates and then scaled by the image's device pixel
    // ratio, since the grabbed image has more pixels than the window on a high-density screen.
    const QPoint at = w->mapTo(&window, w->rect().center());
    return screen.pixelColor(at * screen.devicePixelRatio());
}

class Screenshots : public ::testing::TestWithParam<Shot> {};

// Start, then one chunk holding the line report, the position report and the mode report, then one
// timer tick before the window is grabbed.
TEST_P(Screenshots, ShowActiveWiresRedAndIdleOnesBlue) {
    const Shot& shot = GetParam();
    test::WindowFixture f;
    TMainForm& w = f.open();
    w.show();
    w.ButtonStartClick();
    f.device(std::string("ZEL> LINE 1 <ZEL") + SwitchFrames[shot.commutator] + shot.mode);
    w.Timer1Timer();
    const QImage screen = w.grab().toImage();
    // Setting VZ_SCREENSHOT_DIR also saves each grab as positionN.png for inspection; the checks
    // run either way.
    if (const QByteArray dir = qgetenv("VZ_SCREENSHOT_DIR"); !dir.isEmpty())
        screen.save(QDir(dir).filePath(QStringLiteral("position%1.png").arg(shot.commutator)));
    for (const char* name : shot.red)
        EXPECT_EQ(colourAt(screen, w, name), QColor(Qt::red)) << name;
    for (const char* name : shot.blue)
        EXPECT_EQ(colourAt(screen, w, name), QColor(Qt::blue)) << name;
}

const char* const External = "ZEL> MODE EXTERNAL DEVICE <ZEL";
const char* const Insulation = "ZEL> MODE METER INSULATION RESISTANCE <ZEL";

// The cases alternate the external-device and insulation modes across the positions, each naming
// controls that must be red and controls that must be blue.
INSTANTIATE_TEST_SUITE_P(
    EachSwitchPosition, Screenshots,
    ::testing::Values(
        Shot{0, External, {"Line12", "Line16", "Line17"}, {"Line26", "Line36", "OUT1", "GND1", "OUT3"}},
        Shot{1,
             External,
             {"Line16", "Line17", "OUT1", "OUT2", "OUT3", "OUT4", "OUT5", "OUT6"},
             {"Line25", "GND1", "GND2"}},
        Shot{2, Insulation, {"Line16", "Line15", "GND1", "GND2", "OUT6", "Line0", "RegLine4"}, {"Line26", "OUT1"}},
        Shot{3, External, {"Line17", "GND2", "OUT3", "OUT5", "OUT6"}, {"Line36"}},
        Shot{4, Insulation, {"Line16", "Line17", "GND2", "OUT5", "OUT6", "Line0", "RegLine1"}, {"Line27", "OUT4"}},
        Shot{5, External, {"Line16", "Line17", "GND1", "OUT5", "OUT6"}, {"Line35"}},
        Shot{6, Insulation, {"Line16", "Line17", "GND2", "OUT6", "RegLine5"}, {"OUT2", "Line28"}},
        Shot{7, Insulation, {"Line16", "Line17", "OUT1", "OUT2", "GND1", "GND2", "OUT6"}, {"Line26", "Line38"}}));

} // namespace
} // namespace monitor
