// Every text the window shows fits its widget at the fonts installed here: the window is
// walked after each message of a long device log that brings every mode, every judgement and
// the widest values each label can be given, and with a long port path in the port list.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <set>

#include "monitor/ui/PortComboBox.h"
#include "monitor/ui/TabbedLabel.h"
#include "tests/monitor/WindowFixture.h"
#include "tests/support/TextFit.h"

namespace monitor {
namespace {

using test::WindowFixture;

// A port name as udev makes them for a USB adapter.
constexpr const char* LongPort = "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0";

std::optional<vz_test::TextRoom> monitorRoom(const QWidget* widget) {
    if (auto* box = dynamic_cast<const PortComboBox*>(widget)) {
        const QFontMetrics metrics(box->font());
        return vz_test::TextRoom{box->shownText(), metrics.horizontalAdvance(box->shownText()), box->textArea().width(),
                                 metrics.height(), box->textArea().height()};
    }
    if (auto* label = dynamic_cast<const TabbedLabel*>(widget)) {
        // The caption before the tabs must end before the column, the value after it fit.
        const QFontMetrics metrics(label->font());
        const QString text = label->text();
        const QString caption = text.left(text.indexOf('\t'));
        const QString value = text.mid(text.lastIndexOf('\t') + 1);
        const int need = std::max(metrics.horizontalAdvance(caption) + label->contentsRect().width() - label->column(),
                                  label->column() + metrics.horizontalAdvance(value));
        return vz_test::TextRoom{text, need, label->contentsRect().width(), metrics.height(),
                                 label->contentsRect().height()};
    }
    return std::nullopt;
}

// The messages a value row accepts, with the widest values it can bring.
const std::pair<const char*, std::vector<const char*>> ValueForms[] = {
    {"ZEL> Rx = %1 kOm%2 <ZEL", {"0.000123", "0.9994", "-999.9", "-123456.7", "-987654321.5", "-1.5e15"}},
    {"ZEL> LOOP_Rx = %1 kOm%2 <ZEL", {"-0.5", "-999999.9"}},
    {"ZEL> U = %1 V %2<ZEL", {"-231.5", "-99999.9", "-1.5e20"}},
    {"ZEL> C = %1 nF <ZEL", {"-999", "-2147483", "-2147483647"}},
    {"ZEL> Cp = %1 nFkm%2 <ZEL", {"-999", "-2147483647"}},
    {"ZEL> K_ASIMM = %1 prc %2<ZEL", {"-999", "-100", "-2147483647"}},
    {"ZEL> L = %1 m <ZEL", {"-999", "-999999", "-2147483647"}},
    {"ZEL> CMD_37_K_ASIMM = %1 prc %2<ZEL", {"-999", "-2147483647"}},
    {"ZEL> CMD_37_dRaRb = %1 kOm <ZEL", {"-0.0005", "-123456.7", "-987654321.5"}},
};

const char* const Qualifiers[] = {"", " ATTENTION", " ALARM"};

const char* const Modes[] = {
    "ZEL> MODE EXTERNAL DEVICE <ZEL",
    "ZEL> MODE METER VOLTAGE <ZEL",
    "ZEL> MODE METER INSULATION RESISTANCE <ZEL",
    "ZEL> MODE GENERATOR ON <ZEL",
    "ZEL> MODE METER RESISTANCE <ZEL",
    "ZEL> MODE FIND BREAK <ZEL",
    "ZEL> MODE CMD_36 <ZEL",
    "ZEL> MODE CMD_37 <ZEL",
    "ZEL> MODE METER C <ZEL",
    "ZEL> MODE METER C_L <ZEL",
    "ZEL> MODE METER K_ASSIM FIND<ZEL",
    "ZEL> MODE METER DISTANCE FIND<ZEL",
    "ZEL> MODE CMD_45 <ZEL",
    "ZEL> MODE CMD_46 <ZEL",
    "ZEL> MODE CMD_47 <ZEL",
};

const char* const Commutators[] = {
    "OFF",
    "SELECT *A_and_B*",
    "SELECT *A_and_ground*",
    "SELECT *B_and_ground*",
    "SELECT *A+B_and_ground*",
    "SELECT *A+ground_and_B*",
    "SELECT *B+ground_and_A*",
    "SELECT *short circuit A+B+ground*",
};

// The whole log: versions and generator captions of the widest kind, then every mode on each
// line and switch position in turn, with every value and judgement, the restart of each
// measurement ("нет данных"), dangerous voltage and the switched-off measuring block.
std::vector<std::string> deviceLog() {
    std::vector<std::string> log = {
        "ZEL> Velmo_ZEL_88888 <ZEL",
        "ZEL> VERSION_ATMEGA = 8888 <ZEL",
        "ZEL> VERSION_HARD_ZEL = 8888 <ZEL",
        "ZEL> F1_GEN=99999 Hz TIME = 99999 ms PAUSE= 99999 ms <ZEL",
        "ZEL> F2_GEN=99999 Hz TIME = 99999 ms PAUSE= 99999 ms <ZEL",
        "ZEL> CONNECT ON <ZEL",
    };
    for (int mode = 0; mode < 15; ++mode) {
        log.push_back("ZEL> LINE " + std::to_string(1 + mode % 3) + " <ZEL");
        log.push_back("ZEL> COMMUTATOR: " + std::string(Commutators[1 + mode % 7]) + " <ZEL");
        log.push_back(Modes[mode]);
        for (const char* timer : {"Isol_Met", "Resist_Met", "U_Met", "C_Met", "C_Find", "FindBreak"})
            log.push_back("ZEL> Timer_" + std::string(timer) + "_Start <ZEL");
        // Each value once, the judgements taking turns.
        int turn = mode;
        for (const auto& [form, values] : ValueForms)
            for (const char* value : values)
                log.push_back(QString::fromLatin1(form)
                                  .replace("%1", QLatin1String(value))
                                  .replace("%2", QLatin1String(Qualifiers[turn++ % 3]))
                                  .toStdString());
        log.push_back("ZEL> Ue > 60 V <ZEL");
        log.push_back("ZEL> I2C not enabled <ZEL");
    }
    for (const char* position : Commutators)
        log.push_back("ZEL> COMMUTATOR: " + std::string(position) + " <ZEL");
    log.push_back("ZEL> LINE OFF <ZEL");
    return log;
}

void expectAllFit(const QWidget& window, std::set<std::string>& reported, const std::string& after) {
    for (const vz_test::Misfit& m : vz_test::misfits(&window, monitorRoom)) {
        const std::string key = m.widget + m.text + m.what;
        if (reported.insert(key).second)
            ADD_FAILURE() << "after \"" << after << "\":\n" << vz_test::describe({m});
    }
}

TEST(TextFit, EveryTextFitsItsWidgetThroughEveryModeValueAndJudgement) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.show();
    std::set<std::string> reported;
    expectAllFit(w, reported, "start-up");
    w.ButtonStartClick();
    expectAllFit(w, reported, "Старт");
    for (const std::string& frame : deviceLog()) {
        f.device(frame + "\r\n");
        w.Timer1Timer();
        expectAllFit(w, reported, frame);
    }
}

TEST(TextFit, ALongPortPathIsShortenedInTheMiddleAndShownWhole) {
    WindowFixture f({LongPort});
    TMainForm& w = f.open();
    w.show();
    const QString whole = QString::fromUtf8("Порт:") + LongPort;
    ASSERT_EQ(w.CB_Port->currentText(), whole);
    const QString shown = w.CB_Port->shownText();
    EXPECT_TRUE(shown.startsWith(QString::fromUtf8("Порт:/"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("port0")) << shown.toStdString();
    EXPECT_EQ(w.CB_Port->toolTip(), whole) << "the whole name is a hover away";
    std::set<std::string> reported;
    expectAllFit(w, reported, "start-up");
    w.ButtonStartClick();
    expectAllFit(w, reported, "Старт");
    EXPECT_TRUE(w.running());
}

TEST(TextFit, AShortPortNameIsShownWhole) {
    WindowFixture f;
    TMainForm& w = f.open();
    w.show();
    EXPECT_EQ(w.CB_Port->shownText(), QString::fromUtf8("Порт:/dev/ttyUSB0"));
}

} // namespace
} // namespace monitor
