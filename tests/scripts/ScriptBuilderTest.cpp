/*
 * Tests ScriptBuilder's path from mode name to command file, from command name to parsed record,
 * and from shown values to a script line, on files written into a temporary start directory. Each
 * test writes a file as CRLF lines, calls LoadModeCommands before LoadCommandRecord, and then
 * reads back the record or the messages FakeHost collected. Parameterised suites cover the walk
 * over bad N and R values, the parse over bad fields, overlapping records whose name recurs, and
 * composeScriptLine in its quoted and unquoted forms.
 */
#include "CaseTitle.h"
#include "Cp1251Text.h"
#include "FakeHost.h"
#include "tests/support/TempDir.h"

#include "scripts/ScriptBuilder.h"

#include <gtest/gtest.h>

using test_support::TempDir;

namespace scripts_test {
namespace {

using scripts::ParsedCommand;
using scripts::ShownValues;
using Lines = std::vector<std::string>;

// UTF-8 names, passed unconverted to LoadModeCommands and lineFormForMode; the mode list file
// holds them converted.
const std::string ComMode = "Настрйки COM порта модема";
const std::string SmsMode = "Режим работы модема через SMS сообщения";
// Error texts compared with FakeHost's messages; each test expects at most one.
const std::string ModeListMissing = "Не хватает файла конфигурации \"Списка режимов\"";
const std::string ModeFileMissing = "Не хватает файла конфигурации \"Настроек, для данного режима\"";
const std::string RecordMalformed = "Не правильно описаны команды в файле конфигурации";

// Puts CRLF after every line, the last one included.
std::string crlf(const Lines& lines) {
    std::string bytes;
    for (const auto& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// The worked example: one record of one parameter.
const Lines WorkedExample = {"1",      cp("Скорость порта"),       "10",   "8", "AT+IPR", "1", "2", "9600",
                             "115200", cp("Одна строка описания"), "-----"};

class BuilderTest : public ::testing::Test {
  protected:
    // Command files live under Config/ATScript of the start directory.
    void commandFile(const std::string& name, const Lines& lines) { dir.write("Config/ATScript/" + name, crlf(lines)); }
    // Boxes not given hold the prompt text, so a test sees what composing does with it.
    ShownValues shown(std::initializer_list<std::string> values) {
        ShownValues boxes;
        boxes.fill(cp("Выберите значение"));
        std::size_t k = 0;
        for (const auto& v : values)
            boxes[k++] = v;
        return boxes;
    }

    TempDir dir;
    FakeHost host;
    // Declared after dir, and members are built in declaration order, so the path already exists
    // when the builder gets it.
    scripts::ScriptBuilder builder{dir.path()};
};

// N = 1, then name, R = 10, D = 8, C = AT+IPR, P = 1, a list of two values, one description line
// and dashes: D lands on the description and R just past the dashes.
TEST_F(BuilderTest, WorkedExampleComposesThePickedSpeed) {
    commandFile("COMconf.atc", WorkedExample);
    EXPECT_EQ(builder.LoadModeCommands(ComMode, host), Lines{cp("Скорость порта")});
    const ParsedCommand& record = builder.LoadCommandRecord(cp("Скорость порта"), host);
    EXPECT_EQ(record.R, 10);
    EXPECT_EQ(record.D, 8);
    EXPECT_EQ(record.C, "AT+IPR");
    EXPECT_EQ(record.P, 1);
    // Equals P here; a P above five stops at five, as SixParametersFillFiveBoxes shows.
    EXPECT_EQ(record.enabledValueBoxes, 1);
    EXPECT_EQ(record.values[0], (Lines{"9600", "115200"}));
    EXPECT_TRUE(record.values[1].empty());
    EXPECT_EQ(record.description, Lines{cp("Одна строка описания")});
    EXPECT_EQ(builder.ComposeScriptLine(shown({"115200"}), ComMode, host), "AT+IPR=115200");
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuilderTest, ModeListLinesBecomeTheModeEntries) {
    dir.write("Config/ATScript/ScriptMode.amd", crlf({cp(ComMode), cp(SmsMode), "Extra"}));
    EXPECT_EQ(builder.loadModeList(host), (Lines{cp(ComMode), cp(SmsMode), "Extra"}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(BuilderTest, MissingModeListIsReported) {
    EXPECT_TRUE(builder.loadModeList(host).empty());
    EXPECT_EQ(host.messageTexts(), Lines{ModeListMissing});
}

// Only the exact name matches: a single letter, a prefix, another case, a trailing blank, an
// unknown name and the empty string each give no commands and the missing-file message.
TEST_F(BuilderTest, EveryTypedTextThatIsNotAModeNameIsReported) {
    commandFile("COMconf.atc", WorkedExample);
    const Lines typed = {"Н", "Настрйки COM порта", "настрйки COM порта модема", ComMode + " ", "Extra", ""};
    for (const auto& text : typed) {
        host.messages.clear();
        EXPECT_TRUE(builder.LoadModeCommands(text, host).empty()) << text;
        EXPECT_EQ(host.messageTexts(), Lines{ModeFileMissing}) << text;
    }
    host.messages.clear();
    EXPECT_EQ(builder.LoadModeCommands(ComMode, host).size(), 1u);
    EXPECT_TRUE(host.messages.empty());
}

// The record loaded under COM mode survives the failed SMS load, and the SMS mode's quoted form
// then applies to it: AT+IPR="9600".
TEST_F(BuilderTest, ChangingTheModeKeepsTheRecordForComposing) {
    commandFile("COMconf.atc", WorkedExample);
    builder.LoadModeCommands(ComMode, host);
    builder.LoadCommandRecord(cp("Скорость порта"), host);
    builder.LoadModeCommands(SmsMode, host); // no SMS file here
    EXPECT_EQ(host.messageTexts(), Lines{ModeFileMissing});
    EXPECT_EQ(builder.ComposeScriptLine(shown({"9600"}), SmsMode, host), "AT+IPR=\"9600\"");
}

// With no record loaded there is no C, so nothing is composed and a single error is shown.
TEST_F(BuilderTest, ComposingWithoutARecordReportsAndAddsNothing) {
    EXPECT_FALSE(builder.ComposeScriptLine(shown({}), ComMode, host).has_value());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, scripts::MessageKind::Error);
}

// An unknown name raises no message; the record is left with no P and no enabled box count.
TEST_F(BuilderTest, AnUnknownCommandNameLeavesAnEmptyRecord) {
    commandFile("COMconf.atc", WorkedExample);
    builder.LoadModeCommands(ComMode, host);
    const ParsedCommand& record = builder.LoadCommandRecord(cp("Нет такой"), host);
    EXPECT_FALSE(record.P.has_value());
    EXPECT_FALSE(record.enabledValueBoxes.has_value());
    EXPECT_TRUE(host.messages.empty());
}

// The command file walk of LoadModeCommands.
struct WalkCase {
    const char* title;
    Lines file;
    Lines names;
    // Whether the missing-file message is expected.
    bool reported;
};

class CommandWalk : public BuilderTest, public ::testing::WithParamInterface<WalkCase> {};

// Names read before a fault stay in the result, so a bad record later in the file still yields the
// earlier ones.
TEST_P(CommandWalk, ListsTheNamesItCanWalkAndReportsAnyFault) {
    commandFile("COMconf.atc", GetParam().file);
    EXPECT_EQ(builder.LoadModeCommands(ComMode, host), GetParam().names);
    EXPECT_EQ(host.messageTexts(), GetParam().reported ? Lines{ModeFileMissing} : Lines{});
}

// Two records of six lines: name, R, D, C, P = 0, one description line.
const Lines TwoRecords = {"A", "6", "5", "ATA", "0", "d", "B", "6", "5", "ATB", "0", "d"};

Lines withN(const std::string& n, Lines rest) {
    rest.insert(rest.begin(), n);
    return rest;
}

// N below the record count stops the walk quietly; N beyond the records, zero or negative walks to
// the last record and reports. An R that is not a number, is zero, negative, missing or jumps past
// the file stops after the names read so far and reports; so does a declared record that never
// appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandWalk,
    ::testing::Values(
        WalkCase{"TwoRecords", withN("2", TwoRecords), {"A", "B"}, false},
        WalkCase{"FewerThanThereAre", withN("1", TwoRecords), {"A"}, false}, WalkCase{"EmptyFile", {}, {}, true},
        WalkCase{"NNotANumber", withN("two", TwoRecords), {}, true},
        WalkCase{"NFarBeyondTheRecords", withN("2000000000", TwoRecords), {"A", "B"}, true},
        WalkCase{"NZeroWalksAllAndReports", withN("0", TwoRecords), {"A", "B"}, true},
        WalkCase{"NNegativeWalksAllAndReports", withN("-5", TwoRecords), {"A", "B"}, true},
        WalkCase{"RNotANumber", {"2", "A", "six", "5", "ATA", "0", "d", "B"}, {"A"}, true},
        WalkCase{"RZeroWouldNeverMove", {"2", "A", "0", "5", "ATA", "0", "d"}, {"A"}, true},
        WalkCase{"RNegativeWouldWalkBack", {"3", "A", "6", "5", "ATA", "0", "d", "B", "-6", "5"}, {"A", "B"}, true},
        WalkCase{"RecordBeyondTheLastLine", {"2", "A", "6", "5", "ATA", "0", "d"}, {"A"}, true},
        WalkCase{"RMissingAtTheEnd", {"2", "A", "6", "5", "ATA", "0", "d", "B"}, {"A", "B"}, true},
        WalkCase{"RHugeJumpsOutOfTheFile", {"2", "A", "2147483647", "5", "ATA", "0", "d"}, {"A"}, true}),
    CaseTitle());

// A failed load also leaves the builder's kept command lines empty.
TEST_F(BuilderTest, MissingCommandFileIsReported) {
    EXPECT_TRUE(builder.LoadModeCommands(ComMode, host).empty());
    EXPECT_EQ(host.messageTexts(), Lines{ModeFileMissing});
    EXPECT_TRUE(builder.modeCommandLines().empty());
}

// The record parse of LoadCommandRecord, on a file whose first record is named "X".
struct RecordCase {
    const char* title;
    Lines file;
    bool reported;
    Lines values1;
    Lines values2;
    Lines description;
    // nullopt when parsing stopped before P was read.
    std::optional<int> enabled;
};

class RecordParse : public BuilderTest, public ::testing::WithParamInterface<RecordCase> {};

// Messages from loading the mode are cleared, so only the parse's own message is compared.
TEST_P(RecordParse, FillsWhatItCanReadAndReportsAnyFault) {
    commandFile("COMconf.atc", GetParam().file);
    builder.LoadModeCommands(ComMode, host);
    host.messages.clear();
    const ParsedCommand& record = builder.LoadCommandRecord("X", host);
    EXPECT_EQ(host.messageTexts(), GetParam().reported ? Lines{RecordMalformed} : Lines{});
    EXPECT_EQ(record.values[0], GetParam().values1);
    EXPECT_EQ(record.values[1], GetParam().values2);
    EXPECT_EQ(record.description, GetParam().description);
    EXPECT_EQ(record.enabledValueBoxes, GetParam().enabled);
}

// Offsets count from the name at 0: in the first case R = 13, D = 10, P = 2 at 4, lists a,b at 5
// to 7 and c at 8 to 9, description d1,d2 at 10 to 11, end at 12. Description is read from D, not
// from where the lists end, so in the six-parameter case g at 17 is skipped. Once P is read,
// enabled stays set even when later lines fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordParse,
    ::testing::Values(
        RecordCase{"TwoParametersAndTwoDescriptionLines",
                   {"1", "X", "13", "10", "AT+X", "2", "2", "a", "b", "1", "c", "d1", "d2", "end"},
                   false,
                   {"a", "b"},
                   {"c"},
                   {"d1", "d2"},
                   2},
        RecordCase{"ZeroValuesGiveAnEmptyList",
                   {"1", "X", "9", "7", "AT+X", "2", "0", "0", "d", "end"},
                   false,
                   {},
                   {},
                   {"d"},
                   2},
        RecordCase{"NoDescriptionWhenDIsPastR", {"1", "X", "6", "6", "AT+X", "0", "end"}, false, {}, {}, {}, 0},
        RecordCase{"RNotANumber", {"1", "X", "ten", "5", "AT+X", "0"}, true, {}, {}, {}, std::nullopt},
        RecordCase{"DNotANumber", {"1", "X", "7", "five", "AT+X", "0", "d"}, true, {}, {}, {}, std::nullopt},
        RecordCase{"CommandTextMissing", {"1", "X", "7", "5"}, true, {}, {}, {}, std::nullopt},
        RecordCase{"PNotANumber", {"1", "X", "7", "5", "AT+X", "one", "d"}, true, {}, {}, {}, std::nullopt},
        RecordCase{"PNegative", {"1", "X", "7", "5", "AT+X", "-1", "d"}, true, {}, {}, {}, std::nullopt},
        RecordCase{"ValueCountNegative", {"1", "X", "9", "7", "AT+X", "1", "-2", "d", "e"}, true, {}, {}, {}, 1},
        RecordCase{"ValueCountLargerThanTheFile",
                   {"1", "X", "9", "7", "AT+X", "1", "1000000", "a", "b"},
                   true,
                   {"a", "b"},
                   {},
                   {},
                   1},
        RecordCase{"SecondValueCountMissing", {"1", "X", "9", "7", "AT+X", "2", "1", "a"}, true, {"a"}, {}, {}, 2},
        RecordCase{"DescriptionBeyondTheLastLine",
                   {"1", "X", "100", "5", "AT+X", "0", "d1", "d2"},
                   true,
                   {},
                   {},
                   {"d1", "d2"},
                   0},
        RecordCase{"NegativeDescriptionOffset", {"1", "X", "7", "-3", "AT+X", "0", "d"}, true, {}, {}, {}, 0},
        RecordCase{"NameAlsoUsedAsCommandTextIsParsedAgain",
                   {"1", "X", "7", "5", "X", "0", "d", "end"},
                   true,
                   {},
                   {},
                   {"d"},
                   0},
        RecordCase{"SixParametersFillFiveBoxes",
                   {"1", "X", "20", "18", "AT+X", "6", "1", "a", "1",     "b",  "1",
                    "c", "1", "d",  "1",  "e",    "1", "f", "g", "descr", "end"},
                   false,
                   {"a"},
                   {"b"},
                   {"descr"},
                   5}),
    CaseTitle());

// R and D are set from where the lines landed; offsets count from the name at file index 1, hence
// size - 1 and index - 1. Here D = 36 and R = 97.
TEST_F(BuilderTest, EveryValueAndDescriptionLineIsKept) {
    Lines file = {"1", "X", "0", "0", "AT+X", "1", "30"};
    for (int i = 0; i < 30; ++i)
        file.push_back("v" + std::to_string(i));
    const int d = static_cast<int>(file.size()) - 1;
    for (int i = 0; i < 60; ++i)
        file.push_back("d" + std::to_string(i));
    file.push_back("end");
    file[2] = std::to_string(file.size() - 1); // R
    file[3] = std::to_string(d);
    commandFile("COMconf.atc", file);
    builder.LoadModeCommands(ComMode, host);
    const ParsedCommand& record = builder.LoadCommandRecord("X", host);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(record.values[0].size(), 30u);
    EXPECT_EQ(record.description.size(), 60u);
    EXPECT_EQ(record.description.back(), "d59");
}

// A name that recurs as every line starts an overlapping record at each of them; what the
// record keeps must stay within what the file holds, and the file is reported.
struct OverlapCase {
    const char* title;
    std::string line; // every line after N, and the name asked for
    // How many such lines follow N.
    int lines;
};

class OverlappingRecords : public BuilderTest, public ::testing::WithParamInterface<OverlapCase> {};

// Each line equals the name and is also a number, so any line can serve as a name, a count or a
// value; what the record keeps must be non-empty, bounded by the line count and reported.
TEST_P(OverlappingRecords, KeepNoMoreThanTheFileHolds) {
    Lines file = {"1"};
    file.insert(file.end(), static_cast<std::size_t>(GetParam().lines), GetParam().line);
    commandFile("COMconf.atc", file);
    builder.LoadModeCommands(ComMode, host);
    host.messages.clear();
    const ParsedCommand& record = builder.LoadCommandRecord(GetParam().line, host);
    EXPECT_EQ(host.messageTexts(), Lines{RecordMalformed});
    std::size_t kept = record.description.size();
    for (const auto& values : record.values)
        kept += values.size();
    EXPECT_LE(kept, static_cast<std::size_t>(GetParam().lines));
    EXPECT_GT(kept, 0u);
}

// Up to 100000 lines, so the bound is checked on a large file too.
INSTANTIATE_TEST_SUITE_P(Cases, OverlappingRecords,
                         ::testing::Values(OverlapCase{"CountsOfThree", "3", 200},
                                           OverlapCase{"CountsOfTwenty", "20", 300},
                                           OverlapCase{"CountsOfFiveFillEveryBox", "5", 1000},
                                           OverlapCase{"ALargeFileOfSmallCounts", "7", 100000}),
                         CaseTitle());

// ComposeScriptLine on a parsed record.
struct ComposeCase {
    const char* title;
    std::string c;
    int p;
    ShownValues shown;
    scripts::ScriptLineForm form;
    std::string line;
};

// Uses a record with only C and P set, so no builder or files are needed.
class Compose : public ::testing::TestWithParam<ComposeCase> {};

TEST_P(Compose, BuildsTheLineFromTheShownValues) {
    ParsedCommand record;
    record.C = GetParam().c;
    record.P = GetParam().p;
    EXPECT_EQ(scripts::composeScriptLine(record, GetParam().shown, GetParam().form), GetParam().line);
}

using scripts::ScriptLineForm;
// The text a box shows before a value is picked; composing copies it like any other value.
const std::string Prompt = cp("Выберите значение");
const ShownValues Five = {"1", "2", "3", "4", "5"};

// Zero parameters give C alone in both forms; otherwise the first P boxes follow '=' joined by
// commas, each quoted in the quoted form, and a P above five uses five boxes.
INSTANTIATE_TEST_SUITE_P(
    Cases, Compose,
    ::testing::Values(
        ComposeCase{"NoParametersUnquoted", "AT&W", 0, Five, ScriptLineForm::Unquoted, "AT&W"},
        ComposeCase{"NoParametersQuoted", "AT&W", 0, Five, ScriptLineForm::Quoted, "AT&W"},
        ComposeCase{"OneUnquoted", "AT+IPR", 1, Five, ScriptLineForm::Unquoted, "AT+IPR=1"},
        ComposeCase{"OneQuoted", "AT+CSCS", 1, {"GSM"}, ScriptLineForm::Quoted, "AT+CSCS=\"GSM\""},
        ComposeCase{"FiveUnquoted", "AT+X", 5, Five, ScriptLineForm::Unquoted, "AT+X=1,2,3,4,5"},
        ComposeCase{"FiveQuoted", "AT+X", 5, Five, ScriptLineForm::Quoted, "AT+X=\"1\",\"2\",\"3\",\"4\",\"5\""},
        ComposeCase{
            "BoxAtItsPromptUnquoted", "AT+IFC", 2, {"2", Prompt}, ScriptLineForm::Unquoted, "AT+IFC=2," + Prompt},
        ComposeCase{"BoxAtItsPromptQuoted",
                    "AT+CPMS",
                    2,
                    {"SM", Prompt},
                    ScriptLineForm::Quoted,
                    "AT+CPMS=\"SM\",\"" + Prompt + "\""},
        ComposeCase{"MoreThanFiveUsesFive", "AT+X", 7, Five, ScriptLineForm::Unquoted, "AT+X=1,2,3,4,5"}),
    CaseTitle());

// Only the COM port mode name gives Unquoted; the other names tried, the empty string included,
// give Quoted.
TEST(ScriptLineForms, OnlyTheComPortModeIsUnquoted) {
    EXPECT_EQ(scripts::lineFormForMode(ComMode), ScriptLineForm::Unquoted);
    EXPECT_EQ(scripts::lineFormForMode(SmsMode), ScriptLineForm::Quoted);
    EXPECT_EQ(scripts::lineFormForMode("Режим работы модем - интернет"), ScriptLineForm::Quoted);
    EXPECT_EQ(scripts::lineFormForMode(""), ScriptLineForm::Quoted);
}

} // namespace
} // namespace scripts_test
