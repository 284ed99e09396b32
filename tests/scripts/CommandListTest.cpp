#include "CaseTitle.h"
#include "FakeHost.h"
#include "TempDir.h"

#include "scripts/CommandList.h"
#include "scripts/EditorFiles.h"

#include <gtest/gtest.h>

namespace scripts_test {
namespace {

using scripts::MessageKind;
using scripts::TextColour;

const std::string WritePortFailed = "O" "шибка записи в порт"; // Latin O
const std::string Prompt = "Выбирете команду";

TEST(CommandListFile, EveryLineIncludingBlankOnesIsAnEntry) {
    TempDir dir;
    const auto file = dir.write("list.atl", "AT\r\n\r\nAT+CFUN=1\nat&w\r");
    std::vector<std::string> entries{"old"};
    std::string reason;
    ASSERT_TRUE(scripts::loadCommandList(file, entries, reason));
    EXPECT_EQ(entries, (std::vector<std::string>{"AT", "", "AT+CFUN=1", "at&w"}));
}

TEST(CommandListFile, MissingFileIsReportedAndKeepsTheEntries) {
    TempDir dir;
    FakeHost host;
    std::vector<std::string> entries{"AT"};
    EXPECT_FALSE(scripts::loadCommandListInto(dir.path() / "none.atl", entries, host));
    EXPECT_EQ(entries, std::vector<std::string>{"AT"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_FALSE(host.messages[0].text.empty());
}

struct SendCase {
    const char* title;
    std::string shown;
    std::string sent;
};

class SendListCommand : public ::testing::TestWithParam<SendCase> {};

TEST_P(SendListCommand, SendsTheShownTextAndCrAfterEchoingItInBlue) {
    FakeHost host;
    scripts::SendListCommand(host, GetParam().shown);
    EXPECT_EQ(host.writes, std::vector<std::string>{GetParam().sent});
    EXPECT_EQ(host.printed, (std::vector<Printed>{{GetParam().sent, TextColour::Blue}}));
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SendListCommand,
                         ::testing::Values(SendCase{"Entry", "AT+CFUN=1", "AT+CFUN=1\r"},
                                           SendCase{"BlankEntryIsALoneCr", "", "\r"},
                                           SendCase{"BlanksAreNotTrimmed", " at ", " at \r"},
                                           SendCase{"PromptBeforeAnyChoice", Prompt, Prompt + "\r"}),
                         CaseTitle());

TEST(SendListCommandFailure, FailedWriteIsReportedAfterTheEcho) {
    FakeHost host;
    host.writeSucceeds = false;
    scripts::SendListCommand(host, "AT");
    EXPECT_EQ(host.screen, "AT\r[w]");
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{WritePortFailed});
}

struct FieldsCase {
    const char* title;
    std::string fileName;
    std::string text;
};

class EditorEmptyFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(EditorEmptyFields, WarnAndWriteNothing) {
    TempDir dir;
    FakeHost host;
    EXPECT_FALSE(scripts::saveEditorFile(dir.path(), GetParam().fileName, GetParam().text, host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(host.messages[0].caption, "Предупреждение");
    EXPECT_EQ(host.messages[0].text, "Не все поля заполнены ");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorEmptyFields,
                         ::testing::Values(FieldsCase{"NoName", "", "AT"},
                                           FieldsCase{"NoText", "list.atl", ""},
                                           FieldsCase{"Neither", "", ""}),
                         CaseTitle());

TEST(EditorSave, WritesTheTextWithCrLfUnderARelativeName) {
    TempDir dir;
    FakeHost host;
    EXPECT_TRUE(scripts::saveEditorFile(dir.path(), "new.atl", "AT\n\nat&w", host));
    EXPECT_EQ(dir.read("new.atl"), "AT\r\n\r\nat&w");
    EXPECT_TRUE(host.messages.empty());
}

TEST(EditorSave, UnwritableFileIsReportedAndTheEditorStaysOpen) {
    TempDir dir;
    FakeHost host;
    EXPECT_FALSE(scripts::saveEditorFile(dir.path(), "no/such/dir/new.atl", "AT", host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
}

TEST(EditorLoad, FileLinesBecomeTheEditorText) {
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("s.ats", "AT\r\n\r\nATI\r\n");
    std::string text = "old";
    ASSERT_TRUE(scripts::loadEditorText(file, text, host));
    EXPECT_EQ(text, "AT\n\nATI");
    EXPECT_FALSE(scripts::loadEditorText(dir.path() / "none.ats", text, host));
    EXPECT_EQ(text, "AT\n\nATI");
    EXPECT_EQ(host.messages.size(), 1u);
}

TEST(BuilderSave, EmptyScriptGivesAnEmptyFile) {
    TempDir dir;
    FakeHost host;
    dir.write("out.ats", "previous");
    EXPECT_TRUE(scripts::saveBuilderScript(dir.path() / "out.ats", "", host));
    EXPECT_EQ(dir.read("out.ats"), "");
    EXPECT_TRUE(scripts::saveBuilderScript(dir.path() / "out.ats", "AT+IPR=115200\nat&w", host));
    EXPECT_EQ(dir.read("out.ats"), "AT+IPR=115200\r\nat&w");
    EXPECT_TRUE(host.messages.empty());
}

} // namespace
} // namespace scripts_test
