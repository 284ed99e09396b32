// The data files installed with Vantel, read as the program reads them after installation
// (converted from their UTF-8 sources to Windows-1251 here).
#include "Cp1251Text.h"
#include "FakeHost.h"
#include "tests/support/TempDir.h"

#include "scripts/AutoLoadSetting.h"
#include "scripts/CommandList.h"
#include "scripts/DecimalText.h"
#include "scripts/ScriptBuilder.h"
#include "scripts/ScriptRunner.h"
#include "scripts/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>

using test_support::TempDir;

namespace scripts_test {
namespace {

using Lines = std::vector<std::string>;

// The installed files' UTF-8 sources, under the source tree named by VZ_SOURCE_DIR.
const std::filesystem::path Sources = std::filesystem::path(VZ_SOURCE_DIR) / "data/vantel";

// The modes in the order ScriptMode.amd lists them, in UTF-8. LoadModeCommands takes these names
// as they are, while loadModeList returns them converted with cp.
const Lines ModeNames = {
    "Настрйки COM порта модема",
    "Режим работы модема с динамическими-глобальными адресами",
    "Режим работы модема со статичскими-локальными адрсами",
    "Режим работы модема через SMS сообщения",
    "Режим работы модем - интернет",
};
// Bare file names; the layout test prefixes Config/ATScript/.
const Lines CommandFiles = {"COMconf.atc", "DINconf.atc", "STATconf.atc", "SMSconf.atc", "INETconf.atc"};
// Every file the fixture copies, as paths relative to both the source directory and the start
// directory.
const Lines InstalledFiles = {"Config/ATComm/ATList.nee",
                              "Config/ATScript/ScriptMode.amd",
                              "Config/ATScript/COMconf.atc",
                              "Config/ATScript/DINconf.atc",
                              "Config/ATScript/STATconf.atc",
                              "Config/ATScript/SMSconf.atc",
                              "Config/ATScript/INETconf.atc",
                              "GSMcommands.atl",
                              "GSMcheck.ats"};

// rfind from position 0 only looks at the start of text, so this is a prefix test, false for any
// text shorter than two characters.
bool startsWithAt(const std::string& text) {
    return text.rfind("AT", 0) == 0;
}

// A start directory laid out like the installed program.
class InstalledData : public ::testing::Test {
  protected:
    // Each file is read as UTF-8 from the sources and written converted to Windows-1251, so the
    // code under test sees the bytes an installed copy holds. Logs is made empty, as in the
    // installed layout.
    InstalledData() {
        for (const auto& name : InstalledFiles)
            dir.write(name, cp(TempDir::readFile(Sources / name)));
        dir.makeDir("Logs");
    }
    // Splits the file's bytes into lines; the layout check works on these lines, not on raw bytes.
    Lines fileLines(const std::string& name) const { return scripts::readTextLines(dir.read(name)); }

    TempDir dir;
    FakeHost host;
};

// Four checks per source: every character survives a round trip through Windows-1251, toCrLf
// leaves the text unchanged so there is no bare LF, the text ends in CRLF, and equal CR and LF
// counts rule out a bare CR.
TEST_F(InstalledData, SourcesConvertToTheCodePageAndEndEveryLineWithCrLf) {
    for (const auto& name : InstalledFiles) {
        const std::string utf8 = TempDir::readFile(Sources / name);
        ASSERT_FALSE(utf8.empty()) << name;
        EXPECT_EQ(cp1251::decode(cp(utf8)), QString::fromUtf8(utf8.data(), qsizetype(utf8.size())))
            << name << " holds a character that Windows-1251 lacks";
        EXPECT_EQ(scripts::toCrLf(utf8), utf8) << name << " has an LF without CR";
        EXPECT_EQ(utf8.substr(utf8.size() - 2), "\r\n") << name;
        EXPECT_EQ(std::count(utf8.begin(), utf8.end(), '\r'), std::count(utf8.begin(), utf8.end(), '\n')) << name;
    }
}

// ATList.nee saying NoLoadATCommandList means no list loads at startup: the call returns false,
// the tick callback never runs and no message is shown.
TEST_F(InstalledData, CommandListSettingIsOff) {
    EXPECT_EQ(dir.read("Config/ATComm/ATList.nee"), "NoLoadATCommandList\r\nNoFile\r\n");
    scripts::AutoLoadSetting setting(dir.path());
    Lines entries;
    bool ticked = false;
    EXPECT_FALSE(setting.LoadStartupCommandList(
        entries, [&] { ticked = true; }, host));
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(host.messages.empty());
}

// loadModeList returns the file's lines as Windows-1251 bytes, hence cp on each expected name.
TEST_F(InstalledData, ModeListHoldsTheFiveModesInOrder) {
    scripts::ScriptBuilder builder(dir.path());
    Lines expected;
    for (const auto& name : ModeNames)
        expected.push_back(cp(name));
    EXPECT_EQ(builder.loadModeList(host), expected);
    EXPECT_TRUE(host.messages.empty());
}

// For each mode, loads every record its command file names and composes a line from the first
// value in each list; an empty list leaves its box empty.
TEST_F(InstalledData, EveryRecordOfEveryModeLoadsAndIsAnAtCommand) {
    scripts::ScriptBuilder builder(dir.path());
    for (const auto& mode : ModeNames) {
        const Lines names = builder.LoadModeCommands(mode, host);
        EXPECT_GE(names.size(), 5u) << mode;
        for (const auto& name : names) {
            const scripts::ParsedCommand& record = builder.LoadCommandRecord(name, host);
            // C and P are optional and both are set only when a record parsed.
            ASSERT_TRUE(record.C && record.P) << mode;
            EXPECT_TRUE(startsWithAt(*record.C)) << *record.C;
            EXPECT_GE(*record.P, 0);
            EXPECT_LE(*record.P, 5);
            EXPECT_FALSE(record.description.empty()) << *record.C;
            // Only the first P value lists must be non-empty; lists beyond P are not checked.
            for (int k = 0; k < *record.P; ++k)
                EXPECT_FALSE(record.values[std::size_t(k)].empty()) << *record.C;
            scripts::ShownValues shown;
            for (std::size_t k = 0; k < shown.size(); ++k)
                shown[k] = record.values[k].empty() ? "" : record.values[k].front();
            // ComposeScriptLine works on the record last loaded by LoadCommandRecord, so it has to
            // follow that call.
            const auto line = builder.ComposeScriptLine(shown, mode, host);
            ASSERT_TRUE(line.has_value());
            EXPECT_TRUE(startsWithAt(*line));
        }
        EXPECT_TRUE(host.messages.empty()) << mode;
    }
}

// The COM port mode joins values bare after '=', while the SMS mode quotes each one. Each record
// is loaded after its mode's file, where its name is looked up.
TEST_F(InstalledData, ComPortModeComposesUnquotedLines) {
    scripts::ScriptBuilder builder(dir.path());
    builder.LoadModeCommands(ModeNames[0], host);
    builder.LoadCommandRecord(cp("Скорость обмена порта"), host);
    EXPECT_EQ(builder.ComposeScriptLine({"115200"}, ModeNames[0], host), "AT+IPR=115200");
    builder.LoadModeCommands(ModeNames[3], host);
    builder.LoadCommandRecord(cp("Память для SMS"), host);
    EXPECT_EQ(builder.ComposeScriptLine({"SM", "ME", "MT"}, ModeNames[3], host), "AT+CPMS=\"SM\",\"ME\",\"MT\"");
    EXPECT_TRUE(host.messages.empty());
}

// Checks R and D of every record against the record's actual layout: the fields, the value
// lists, the description and a closing line of dashes; N against the number of records.
void checkLayout(const Lines& file, const std::string& fileName) {
    SCOPED_TRACE(fileName);
    int n = 0;
    // The first line is N, the declared record count.
    ASSERT_TRUE(!file.empty() && scripts::parseDecimal(file[0], n));
    // R and D are offsets from a record's name line within the lines after N.
    const Lines lines(file.begin() + 1, file.end());
    std::size_t start = 0;
    int records = 0;
    while (start < lines.size()) {
        const std::string& name = lines[start];
        SCOPED_TRACE(name);
        // Counts over all lines, not just names, so a value or description line equal to a name
        // also fails.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), name), 1) << "a name must occur once";
        int r = 0, d = 0, p = 0;
        // A record needs at least name, R, D, C and P, at start to start + 4.
        ASSERT_LT(start + 4, lines.size());
        ASSERT_TRUE(scripts::parseDecimal(lines[start + 1], r));
        ASSERT_TRUE(scripts::parseDecimal(lines[start + 2], d));
        ASSERT_TRUE(scripts::parseDecimal(lines[start + 4], p));
        // Value lists follow P; each is a count line and then that many values, so pos moves v + 1
        // lines. With P = 1 and a count of 2 at start + 5, pos ends at start + 8.
        std::size_t pos = start + 5;
        for (int k = 0; k < p; ++k) {
            int v = 0;
            ASSERT_LT(pos, lines.size());
            ASSERT_TRUE(scripts::parseDecimal(lines[pos], v));
            pos += std::size_t(v) + 1;
        }
        // D points at the first line after the last value list; in the worked example of
        // ScriptBuilderTest that is 8.
        EXPECT_EQ(std::size_t(d), pos - start) << "D";
        // Description lines run until a line with no character other than '-', which an empty line
        // also satisfies.
        while (pos < lines.size() && lines[pos].find_first_not_of('-') != std::string::npos) {
            EXPECT_FALSE(lines[pos].empty());
            ++pos;
        }
        ASSERT_LT(pos, lines.size()) << "no closing line";
        // R spans the name through the closing line, so the next name sits at start + R. Worked
        // example: values end at 7, description at 8, dashes at 9, so R = 9 + 1 - 0 = 10.
        EXPECT_EQ(std::size_t(r), pos + 1 - start) << "R";
        // r - d counts the description lines plus the closing line, so more than one means at
        // least one description line.
        EXPECT_GT(r - d, 1) << "at least one description line";
        start = pos + 1;
        ++records;
    }
    EXPECT_EQ(records, n) << "N";
}

TEST_F(InstalledData, RecordLengthsAndOffsetsMatchTheRecords) {
    for (const auto& name : CommandFiles)
        checkLayout(fileLines("Config/ATScript/" + name), name);
}

// loadCommandList reports failure through its return value and the reason string.
TEST_F(InstalledData, SampleListLoadsAsAtCommands) {
    Lines entries;
    std::string reason;
    ASSERT_TRUE(scripts::loadCommandList(dir.path() / "GSMcommands.atl", entries, reason));
    EXPECT_GE(entries.size(), 5u);
    for (const auto& entry : entries)
        EXPECT_TRUE(startsWithAt(entry)) << entry;
}

// The host serves as both console and runner host; the runner is also handed a reply counter,
// which the loop raises after every step.
TEST_F(InstalledData, SampleScriptRunsToItsEnd) {
    std::atomic<std::uint64_t> reply{0};
    scripts::ScriptRunner runner(host, host, reply, dir.path());
    runner.StartScriptRun({"GSMcheck.ats", "GSMcheck.ats"});
    const std::size_t lineCount = runner.scriptLines().size();
    EXPECT_GE(lineCount, 5u);
    // At most 100 steps, so a runner that never stops fails the test instead of hanging.
    for (int tick = 0; tick < 100 && runner.running(); ++tick) {
        runner.RunScriptStep();
        ++reply;
    }
    EXPECT_FALSE(runner.running());
    // One write per script line shows that no line was skipped as empty.
    EXPECT_EQ(host.writtenTexts().size(), lineCount) << "no empty lines";
    for (const auto& sent : host.writtenTexts())
        EXPECT_TRUE(startsWithAt(sent)) << sent;
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace scripts_test
