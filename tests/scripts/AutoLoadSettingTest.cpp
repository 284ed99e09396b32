/*
 * Tests the start-up command list setting, a two-line file whose first line turns loading on and
 * whose second names the list. LoadStartupCommandList reads the file, loads the list and ticks the
 * box through a callback. CheckBox3Click rewrites the file when the user ticks or clears the box,
 * asking for a list through a chooser function. Messages go to FakeHost, and tests check the
 * entries, the messages and the file's exact bytes.
 */
#include "CaseTitle.h"
#include "FakeHost.h"
#include "tests/support/TempDir.h"

#include "scripts/AutoLoadSetting.h"

#include <gtest/gtest.h>

using test_support::TempDir;

namespace scripts_test {
namespace {

using scripts::MessageKind;

const std::string SettingPath = "Config/ATComm/ATList.nee";
const std::string OffForm = "NoLoadATCommandList\r\nNoFile\r\n";
const std::string SettingMissing =
    "Не хватает файла конфигурации для составления списка АТ команд, режим ручного ввода.";
const std::string ListMissing =
    "Нет файла AT команд или не правильно указан путь к данному файлу. Попробуйте выбрать заново.";
const std::string NotWritten = "Нету файла списка АТ команд";

class AutoLoadTest : public ::testing::Test {
  protected:
    // Runs the start-up load the way the main window does and records the tick.
    bool startUp() {
        // The tick callback calls CheckBox3Click with true, as the box's handler would. The tests
        // expect no dialog, an unchanged file and applyingStartupList false afterwards, so a tick
        // made during the load must not rewrite the setting.
        return setting.LoadStartupCommandList(
            entries,
            [this] {
                ticked = true;
                // The tick runs the box's click handler, which must leave the file alone.
                setting.CheckBox3Click(
                    true,
                    [this] {
                        ++dialogs;
                        return std::nullopt;
                    },
                    host);
            },
            host);
    }

    TempDir dir;
    FakeHost host;
    // The setting file and relative list names are resolved under this directory.
    scripts::AutoLoadSetting setting{dir.path()};
    std::vector<std::string> entries;
    bool ticked = false;
    int dialogs = 0;
};

TEST_F(AutoLoadTest, OnLoadsTheListAndTicksTheBoxWithoutRewritingTheFile) {
    const auto list = dir.write("lists/my.atl", "AT\r\nATI\r\n");
    const std::string on = "LoadATCommandList\r\n" + list.string() + "\r\n";
    dir.write(SettingPath, on);
    EXPECT_TRUE(startUp());
    EXPECT_EQ(entries, (std::vector<std::string>{"AT", "ATI"}));
    EXPECT_TRUE(ticked);
    EXPECT_EQ(dialogs, 0);
    EXPECT_FALSE(setting.applyingStartupList());
    EXPECT_EQ(dir.read(SettingPath), on);
    EXPECT_TRUE(host.messages.empty());
}

struct OffCase {
    const char* title;
    std::string setting;
};

class AutoLoadOff : public AutoLoadTest, public ::testing::WithParamInterface<OffCase> {};

// Only the exact first line LoadATCommandList, compared case-sensitively, turns loading on; each
// row here leaves the file, the entries and the messages untouched.
TEST_P(AutoLoadOff, LoadsNothingAndSaysNothing) {
    dir.write("my.atl", "AT\r\n");
    dir.write(SettingPath, GetParam().setting);
    EXPECT_FALSE(startUp());
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dir.read(SettingPath), GetParam().setting);
}

// Different case, all capitals and a trailing blank each make the first line differ, so they read
// as off, just like an empty file.
INSTANTIATE_TEST_SUITE_P(Cases, AutoLoadOff,
                         ::testing::Values(OffCase{"OffForm", OffForm}, OffCase{"EmptyFile", ""},
                                           OffCase{"FirstLineDiffersInCase", "loadATCommandList\r\nmy.atl\r\n"},
                                           OffCase{"FirstLineAllCapitals", "LOADATCOMMANDLIST\r\nmy.atl\r\n"},
                                           OffCase{"FirstLineWithTrailingBlank", "LoadATCommandList \r\nmy.atl\r\n"}),
                         CaseTitle());

struct MissingListCase {
    const char* title;
    std::string setting;
};

class AutoLoadMissingList : public AutoLoadTest, public ::testing::WithParamInterface<MissingListCase> {};

// When loading is on but the named list cannot be read, a single message is shown and the file is
// rewritten to OffForm.
TEST_P(AutoLoadMissingList, ReportsAndRewritesTheSettingToOff) {
    dir.makeDir("a-directory");
    dir.write(SettingPath, GetParam().setting);
    EXPECT_FALSE(startUp());
    EXPECT_FALSE(ticked);
    EXPECT_TRUE(entries.empty());
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{ListMissing});
    EXPECT_EQ(dir.read(SettingPath), OffForm);
}

// A missing or empty second line and a directory count as a missing list, just like a path that
// does not exist.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoLoadMissingList,
    ::testing::Values(MissingListCase{"NamedFileMissing", "LoadATCommandList\r\n/no/such/list.atl\r\n"},
                      MissingListCase{"NoSecondLine", "LoadATCommandList\r\n"},
                      MissingListCase{"EmptySecondLine", "LoadATCommandList\r\n\r\n"},
                      MissingListCase{"SecondLineIsADirectory", "LoadATCommandList\r\na-directory\r\n"}),
    CaseTitle());

// Without a setting file there is one message, nothing is loaded and no file is created.
TEST_F(AutoLoadTest, MissingSettingFileIsReportedAndTheStartGoesOn) {
    EXPECT_FALSE(startUp());
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{SettingMissing});
    EXPECT_TRUE(entries.empty());
    EXPECT_FALSE(dir.exists(SettingPath)) << "the program creates no files here";
}

// Ticking stores the chosen path unchanged as the second line after the on keyword, with CR LF
// line ends.
TEST_F(AutoLoadTest, TickingRecordsTheChosenList) {
    dir.write(SettingPath, OffForm);
    setting.CheckBox3Click(
        true, [] { return std::filesystem::path("/lists/my.atl"); }, host);
    EXPECT_EQ(dir.read(SettingPath), "LoadATCommandList\r\n/lists/my.atl\r\n");
    EXPECT_TRUE(host.messages.empty());
}

// "списки/мой" as the system spells it and as the setting file keeps it (Windows-1251).
const std::string CyrillicUtf8 = "списки/мой";
const std::string CyrillicCp1251 = "\xf1\xef\xe8\xf1\xea\xe8/\xec\xee\xe9";

// The chosen path's Cyrillic part is written as Windows-1251 bytes; the next start decodes it and
// finds the file by its UTF-8 name.
TEST_F(AutoLoadTest, ACyrillicNameIsRecordedInWindows1251AndLoadsAtTheNextStart) {
    const auto list = dir.write(CyrillicUtf8 + ".atl", "AT\r\n");
    dir.write(SettingPath, OffForm);
    setting.CheckBox3Click(
        true, [&] { return list; }, host);
    EXPECT_EQ(dir.read(SettingPath), "LoadATCommandList\r\n" + dir.path().string() + "/" + CyrillicCp1251 + ".atl\r\n");
    EXPECT_TRUE(startUp());
    EXPECT_EQ(entries, std::vector<std::string>{"AT"});
    EXPECT_TRUE(host.messages.empty());
}

struct HandWrittenCase {
    const char* title;
    std::string name; // line 2 as an editor left it
};

class AutoLoadHandWritten : public AutoLoadTest, public ::testing::WithParamInterface<HandWrittenCase> {};

// The second line is accepted in either encoding and relative to the setting's directory, and a
// setting that loads is kept byte for byte.
TEST_P(AutoLoadHandWritten, SettingWithACyrillicNameLoadsItsList) {
    dir.write(CyrillicUtf8 + ".atl", "AT+CSQ\r\n");
    const std::string on = "LoadATCommandList\r\n" + GetParam().name + "\r\n";
    dir.write(SettingPath, on);
    EXPECT_TRUE(startUp());
    EXPECT_EQ(entries, std::vector<std::string>{"AT+CSQ"});
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dir.read(SettingPath), on) << "a setting that loads is left as it is";
}

INSTANTIATE_TEST_SUITE_P(Cases, AutoLoadHandWritten,
                         ::testing::Values(HandWrittenCase{"Windows1251Relative", CyrillicCp1251 + ".atl"},
                                           HandWrittenCase{"Utf8FromAnEarlierVersion", CyrillicUtf8 + ".atl"}),
                         CaseTitle());

// A path with characters outside Windows-1251 is not written: the file stays empty from the tick,
// and the message ends with the path on its own line.
TEST_F(AutoLoadTest, ANameTheCodePageCannotHoldIsReportedAndLeavesTheSettingOff) {
    dir.write(SettingPath, OffForm);
    setting.CheckBox3Click(
        true, [] { return std::filesystem::path("/lists/列表.atl"); }, host);
    EXPECT_EQ(dir.read(SettingPath), "");
    EXPECT_EQ(host.messageTexts(),
              std::vector<std::string>{"Имя файла списка содержит знаки, которых нет в кодировке Windows-1251; "
                                       "автозагрузка не записана:\n/lists/列表.atl"});
}

// The tick empties the file before calling the chooser, so a cancel leaves an empty file, which
// the next start reads as off without a message.
TEST_F(AutoLoadTest, TickingThenCancellingLeavesAnEmptyFileThatReadsAsOff) {
    dir.write(SettingPath, "LoadATCommandList\r\n/lists/my.atl\r\n");
    std::string whileDialogOpen = "not asked";
    setting.CheckBox3Click(
        true,
        [&]() -> std::optional<std::filesystem::path> {
            whileDialogOpen = dir.read(SettingPath);
            return std::nullopt;
        },
        host);
    EXPECT_EQ(whileDialogOpen, "") << "the file is emptied before the dialog";
    EXPECT_EQ(dir.read(SettingPath), "");
    EXPECT_FALSE(startUp());
    EXPECT_TRUE(host.messages.empty());
}

// Clearing the box writes OffForm and never calls the chooser.
TEST_F(AutoLoadTest, ClearingWritesTheOffForm) {
    dir.write(SettingPath, "LoadATCommandList\r\n/lists/my.atl\r\n");
    setting.CheckBox3Click(
        false,
        [&] {
            ++dialogs;
            return std::nullopt;
        },
        host);
    EXPECT_EQ(dir.read(SettingPath), OffForm);
    EXPECT_EQ(dialogs, 0);
}

// When the setting's directory is missing, both a tick and a clear show an information message,
// and the tick never calls the chooser. The empty chooser passed for the clear is never called.
TEST_F(AutoLoadTest, MissingDirectoryIsReportedOnEitherClick) {
    setting.CheckBox3Click(
        true,
        [&] {
            ++dialogs;
            return std::filesystem::path("/x.atl");
        },
        host);
    setting.CheckBox3Click(false, {}, host);
    EXPECT_EQ(dialogs, 0) << "no dialog when the file cannot be created";
    EXPECT_EQ(host.messageTexts(), (std::vector<std::string>{NotWritten, NotWritten}));
    EXPECT_EQ(host.messages[0].kind, MessageKind::Information);
}

} // namespace
} // namespace scripts_test
