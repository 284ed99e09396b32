/*
 * Tests the command list and script editor files. A list is loaded with every line as an entry,
 * and an entry is sent to the port with its echo. The editor loads and saves files: an unchanged
 * text is written back as the loaded file's exact bytes, and edited text is written with CR LF
 * lines. FakeHost records writes, prints, messages and their order in a trace, and TempDir holds
 * the files.
 */
#include "CaseTitle.h"
#include "FakeHost.h"
#include "tests/support/TempDir.h"

#include "scripts/CommandList.h"
#include "scripts/EditorFiles.h"
#include "scripts/TextLines.h"

#include <gtest/gtest.h>

using test_support::TempDir;

namespace scripts_test {
namespace {

using scripts::MessageKind;

const std::string WritePortFailed = "O"
                                    "шибка записи в порт"; // Latin O
// The text the list shows before any choice; the last SendCase row shows it is sent like any other
// entry.
const std::string Prompt = "Выбирете команду";

// CR LF, lone LF and lone CR each end a line, blank lines stay as empty entries, and the last line
// needs no end; the loaded list replaces what the vector held.
TEST(CommandListFile, EveryLineIncludingBlankOnesIsAnEntry) {
    TempDir dir;
    const auto file = dir.write("list.atl", "AT\r\n\r\nAT+CFUN=1\nat&w\r");
    std::vector<std::string> entries{"old"};
    std::string reason;
    ASSERT_TRUE(scripts::loadCommandList(file, entries, reason));
    EXPECT_EQ(entries, (std::vector<std::string>{"AT", "", "AT+CFUN=1", "at&w"}));
}

// loadCommandListInto reports an error naming the file with the system's reason in brackets, and
// leaves the vector as it was.
TEST(CommandListFile, MissingFileIsReportedAndKeepsTheEntries) {
    TempDir dir;
    FakeHost host;
    std::vector<std::string> entries{"AT"};
    EXPECT_FALSE(scripts::loadCommandListInto(dir.path() / "none.atl", entries, host));
    EXPECT_EQ(entries, std::vector<std::string>{"AT"});
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text,
              "Не удалось прочитать файл \"" + (dir.path() / "none.atl").string() + "\"\n(No such file or directory)");
}

struct SendCase {
    const char* title;
    std::string shown;
    std::string sent;
};

class SendListCommand : public ::testing::TestWithParam<SendCase> {};

// The command is echoed in blue with its CR, then written; nothing is trimmed, and an empty entry
// sends only CR.
TEST_P(SendListCommand, SendsTheShownTextAndCrAfterEchoingItInBlue) {
    FakeHost host;
    scripts::SendListCommand(host, GetParam().shown);
    EXPECT_EQ(host.writtenTexts(), std::vector<std::string>{GetParam().sent});
    EXPECT_EQ(host.prints, (std::vector<Printed>{{GetParam().sent, colour::Blue}}));
    EXPECT_TRUE(host.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SendListCommand,
                         ::testing::Values(SendCase{"Entry", "AT+CFUN=1", "AT+CFUN=1\r"},
                                           SendCase{"BlankEntryIsALoneCr", "", "\r"},
                                           SendCase{"BlanksAreNotTrimmed", " at ", " at \r"},
                                           SendCase{"PromptBeforeAnyChoice", Prompt, Prompt + "\r"}),
                         CaseTitle());

// The trace has the echo "AT\r" before the write marker, so the echo comes first even when the
// write then fails, and the failure gives a single message.
TEST(SendListCommandFailure, FailedWriteIsReportedAfterTheEcho) {
    FakeHost host;
    host.writeSucceeds = false;
    scripts::SendListCommand(host, "AT");
    EXPECT_EQ(host.trace, "AT\r[w]");
    EXPECT_EQ(host.messageTexts(), std::vector<std::string>{WritePortFailed});
}

struct FieldsCase {
    const char* title;
    std::string fileName;
    std::string text;
};

class EditorEmptyFields : public ::testing::TestWithParam<FieldsCase> {};

// An empty name or an empty text gives a single warning and leaves the directory empty.
TEST_P(EditorEmptyFields, WarnAndWriteNothing) {
    TempDir dir;
    FakeHost host;
    EXPECT_FALSE(scripts::saveEditorFile(dir.path(), GetParam().fileName, GetParam().text, std::nullopt, host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(host.messages[0].caption, "Предупреждение");
    EXPECT_EQ(host.messages[0].text, "Не все поля заполнены ");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

INSTANTIATE_TEST_SUITE_P(Cases, EditorEmptyFields,
                         ::testing::Values(FieldsCase{"NoName", "", "AT"}, FieldsCase{"NoText", "list.atl", ""},
                                           FieldsCase{"Neither", "", ""}),
                         CaseTitle());

// A relative name is placed under the given directory; LF becomes CR LF and no line end is added
// after the last line.
TEST(EditorSave, WritesTheTextWithCrLfUnderARelativeName) {
    TempDir dir;
    FakeHost host;
    EXPECT_TRUE(scripts::saveEditorFile(dir.path(), "new.atl", "AT\n\nat&w", std::nullopt, host));
    EXPECT_EQ(dir.read("new.atl"), "AT\r\n\r\nat&w");
    EXPECT_TRUE(host.messages.empty());
}

// A missing subdirectory is not created: the save fails with an error giving the full path and the
// reason.
TEST(EditorSave, UnwritableFileIsReportedAndTheEditorStaysOpen) {
    TempDir dir;
    FakeHost host;
    EXPECT_FALSE(scripts::saveEditorFile(dir.path(), "no/such/dir/new.atl", "AT", std::nullopt, host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, "Не удалось записать файл \"" + (dir.path() / "no/such/dir/new.atl").string() +
                                         "\"\n(No such file or directory)");
}

// Loading turns each line end into LF, keeps the final one, and stores the raw bytes in
// LoadedFile; a failed load leaves both the text and the earlier bytes as they were.
TEST(EditorLoad, FileLinesBecomeTheEditorTextWithTheirFinalLineEnd) {
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("s.ats", "AT\r\n\r\nATI\r\n");
    std::string text = "old";
    scripts::LoadedFile loaded;
    ASSERT_TRUE(scripts::loadEditorText(file, text, loaded, host));
    EXPECT_EQ(text, "AT\n\nATI\n");
    EXPECT_EQ(loaded.bytes, "AT\r\n\r\nATI\r\n");
    EXPECT_FALSE(scripts::loadEditorText(dir.path() / "none.ats", text, loaded, host));
    EXPECT_EQ(text, "AT\n\nATI\n");
    EXPECT_EQ(loaded.bytes, "AT\r\n\r\nATI\r\n");
    EXPECT_EQ(host.messageTexts(),
              std::vector<std::string>{"Не удалось прочитать файл \"" + (dir.path() / "none.ats").string() +
                                       "\"\n(No such file or directory)"});
}

// Files as operators and other programs leave them; opened and saved without an edit, each
// must come back byte for byte, and its editor text must keep every line.
struct RoundTripCase {
    const char* title;
    std::string bytes;
    std::string text; // the editor's text
};

class EditorRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

// With the LoadedFile passed and the text unchanged, the save writes the stored bytes, so LF, lone
// CR and mixed line ends come back as they were.
TEST_P(EditorRoundTrip, UneditedFileIsWrittenBackByteForByte) {
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("f.ats", GetParam().bytes);
    std::string text;
    scripts::LoadedFile loaded;
    ASSERT_TRUE(scripts::loadEditorText(file, text, loaded, host));
    EXPECT_EQ(text, GetParam().text);
    ASSERT_TRUE(scripts::saveEditorFile(dir.path(), "f.ats", text, loaded, host));
    EXPECT_EQ(dir.read("f.ats"), GetParam().bytes);
    EXPECT_TRUE(host.messages.empty());
}

TEST_P(EditorRoundTrip, EditedFileKeepsItsLinesWithCrLf) {
    // The same text written as an edit (no loaded file to fall back on) keeps every line and
    // the final line ends; only the line end becomes CR LF.
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("f.ats", GetParam().bytes);
    std::string text;
    scripts::LoadedFile loaded;
    ASSERT_TRUE(scripts::loadEditorText(file, text, loaded, host));
    ASSERT_TRUE(scripts::saveEditorFile(dir.path(), "g.ats", text, std::nullopt, host));
    std::string lines;
    ASSERT_TRUE(scripts::loadEditorText(dir.path() / "g.ats", lines, loaded, host));
    EXPECT_EQ(lines, text);
    // splitListLines must find the same lines in the rewritten file as in the original, so
    // converting line ends keeps leading blank lines and trailing empty lines.
    EXPECT_EQ(scripts::splitListLines(dir.read("g.ats")), scripts::splitListLines(GetParam().bytes));
}

// Bytes above 0x7F, as in the Cyrillic and high-byte rows, pass through both load and save
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Files, EditorRoundTrip,
    ::testing::Values(
        RoundTripCase{"TrailingEmptyStepWaitsForAnAnswer", "AT\r\nAT+CFUN=1\r\n\r\n", "AT\nAT+CFUN=1\n\n"},
        RoundTripCase{"SeveralTrailingEmptyLines", "AT\r\n\r\n\r\n\r\n", "AT\n\n\n\n"},
        RoundTripCase{"NoFinalLineEnd", "AT\r\nATI", "AT\nATI"},
        RoundTripCase{"FinalCrLf", "AT\r\nATI\r\n", "AT\nATI\n"},
        RoundTripCase{"LfEnds", "AT\nAT+CFUN=1\n\n", "AT\nAT+CFUN=1\n\n"},
        RoundTripCase{"LfEndsWithoutFinal", "AT\nATI", "AT\nATI"},
        RoundTripCase{"MixedEnds", "AT\r\nATI\nat&w\r\n", "AT\nATI\nat&w\n"},
        RoundTripCase{"LoneCrEnds", "AT\rATI\r", "AT\nATI\n"}, RoundTripCase{"OnlyALineEnd", "\r\n", "\n"},
        RoundTripCase{"LeadingBlankLine", "\r\nAT\r\n", "\nAT\n"},
        RoundTripCase{"BlanksKept", "  AT  \r\n\t\r\n", "  AT  \n\t\n"},
        RoundTripCase{"CyrillicText", "AT+CMGS=\"\xcf\xf0\xe8\xe2\xe5\xf2\"\r\n\xd2\xe5\xf1\xf2\r\n",
                      "AT+CMGS=\"\xcf\xf0\xe8\xe2\xe5\xf2\"\n\xd2\xe5\xf1\xf2\n"},
        RoundTripCase{"EveryHighByte", std::string("\x80\x98\xa0\xff\r\n", 6), std::string("\x80\x98\xa0\xff\n", 5)}),
    CaseTitle());

// Once the text differs from what was loaded, the loaded bytes are ignored and the new text is
// written with CR LF, even though the source file used LF.
TEST(EditorSave, EditedTextIsWrittenWithCrLfNotTheLoadedBytes) {
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("s.ats", "AT\nATI\n\n");
    std::string text;
    scripts::LoadedFile loaded;
    ASSERT_TRUE(scripts::loadEditorText(file, text, loaded, host));
    ASSERT_TRUE(scripts::saveEditorFile(dir.path(), "s.ats", "AT\nATI\nat&w\n\n", loaded, host));
    EXPECT_EQ(dir.read("s.ats"), "AT\r\nATI\r\nat&w\r\n\r\n");
}

// The edited text is written with CR LF, and the trailing empty line from the loaded file stays as
// an entry between ATI and the appended at&w.
TEST(CommandListFile, TrailingBlankEntrySurvivesTheEditor) {
    TempDir dir;
    FakeHost host;
    const auto file = dir.write("l.atl", "AT\r\nATI\r\n\r\n");
    std::string text;
    scripts::LoadedFile loaded;
    ASSERT_TRUE(scripts::loadEditorText(file, text, loaded, host));
    ASSERT_TRUE(scripts::saveEditorFile(dir.path(), "m.atl", text + "at&w\n", loaded, host));
    std::vector<std::string> entries;
    std::string reason;
    ASSERT_TRUE(scripts::loadCommandList(dir.path() / "m.atl", entries, reason));
    EXPECT_EQ(entries, (std::vector<std::string>{"AT", "ATI", "", "at&w"}));
}

// A builder script overwrites the file and may be empty; LF becomes CR LF and no final line end is
// added.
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

// As with the editor, a missing directory gives a single error with the full path and the system's
// reason.
TEST(BuilderSave, AFailedWriteNamesTheFileWithTheReason) {
    TempDir dir;
    FakeHost host;
    EXPECT_FALSE(scripts::saveBuilderScript(dir.path() / "missing/out.ats", "AT", host));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].kind, MessageKind::Error);
    EXPECT_EQ(host.messages[0].text, "Не удалось записать файл \"" + (dir.path() / "missing/out.ats").string() +
                                         "\"\n(No such file or directory)");
}

} // namespace
} // namespace scripts_test
