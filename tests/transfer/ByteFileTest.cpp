// Files written beside their name and renamed into place without replacing anything.
#include "transfer/ByteFile.h"
#include "TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace transfer::test {
namespace {

// Checks renameWithoutReplacing in each of its three NoReplace ways, and checks OutputFile writing
// under a hidden name beside its final one. A rename returns 0 on success and an errno value
// otherwise: EEXIST when the target exists and ENOENT when the source does not. In neither failure
// does either file change. createBeside derives the hidden name from the target's, adds a number
// when that name is taken, and falls back to a short name when the target's name is long. discard
// removes only that hidden file.
struct WayCase {
    std::string name;
    NoReplace way;
};

class RenameWithoutReplacing : public ::testing::TestWithParam<WayCase> {
  protected:
    // Paths are taken relative to the temporary directory, and the way comes from the test's
    // parameter.
    int rename(const std::string& from, const std::string& to) {
        return renameWithoutReplacing(dir.path() / from, dir.path() / to, GetParam().way);
    }
    test_support::TempDir dir;
};

TEST_P(RenameWithoutReplacing, MovesTheFileToAFreeName) {
    dir.write("from", "moved");
    EXPECT_EQ(rename("from", "to"), 0);
    EXPECT_EQ(dir.read("to"), "moved");
    EXPECT_FALSE(dir.exists("from"));
}

TEST_P(RenameWithoutReplacing, LeavesBothFilesWhenTheNameIsTaken) {
    dir.write("from", "new");
    dir.write("to", "older");
    // EEXIST instead of a replacement: both contents stay where they were.
    EXPECT_EQ(rename("from", "to"), EEXIST);
    EXPECT_EQ(dir.read("to"), "older");
    EXPECT_EQ(dir.read("from"), "new");
}

TEST_P(RenameWithoutReplacing, AMissingFileIsReportedAndNothingIsLeftUnderTheNewName) {
    EXPECT_EQ(rename("from", "to"), ENOENT);
    // Whatever the way, a failure leaves no file under the target name.
    EXPECT_FALSE(dir.exists("to"));
}

INSTANTIATE_TEST_SUITE_P(Ways, RenameWithoutReplacing,
                         ::testing::Values(WayCase{"Rename", NoReplace::Rename}, WayCase{"Link", NoReplace::Link},
                                           WayCase{"Reserve", NoReplace::Reserve}),
                         [](const ::testing::TestParamInfo<WayCase>& c) { return c.param.name; });

class CreateBeside : public ::testing::Test {
  protected:
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    test_support::TempDir dir;
    OutputFile file;
    std::string error;
};

TEST_F(CreateBeside, WritesUnderAHiddenNameAndLeavesTheFileOfTheNameAlone) {
    dir.write("x.bin", "older");
    ASSERT_TRUE(file.createBeside(dir.path() / "x.bin", error)) << error;
    ASSERT_TRUE(file.append("new", error)) << error;
    EXPECT_EQ(file.path(), dir.path() / "x.bin");
    // path() is the final name, while location() is where the appended data actually goes.
    EXPECT_EQ(file.location(), dir.path() / ".x.bin.receiving");
    EXPECT_EQ(dir.read(".x.bin.receiving"), "new");
    EXPECT_EQ(dir.read("x.bin"), "older");
}

TEST_F(CreateBeside, PassesOverAHiddenNameInUse) {
    dir.write(".x.bin.receiving", "another reception's");
    ASSERT_TRUE(file.createBeside(dir.path() / "x.bin", error)) << error;
    // The number goes before ".receiving", giving ".x.bin.1.receiving", and the other file is left
    // untouched.
    EXPECT_EQ(file.location(), dir.path() / ".x.bin.1.receiving");
    EXPECT_EQ(dir.read(".x.bin.receiving"), "another reception's");
}

TEST_F(CreateBeside, ANameNearTheLengthLimitGetsAShortHiddenOne) {
    const std::string name(250, 'n');
    ASSERT_TRUE(file.createBeside(dir.path() / name, error)) << error;
    // The usual hidden name, "." plus 250 characters plus ".receiving", would be 261 characters
    // long, so the bare ".receiving" is used.
    EXPECT_EQ(file.location(), dir.path() / ".receiving");
}

TEST_F(CreateBeside, DiscardingRemovesOnlyTheHiddenFile) {
    dir.write("x.bin", "older");
    ASSERT_TRUE(file.createBeside(dir.path() / "x.bin", error)) << error;
    file.discard();
    EXPECT_EQ(entries(), std::vector<std::string>{"x.bin"});
    EXPECT_EQ(dir.read("x.bin"), "older");
}

} // namespace
} // namespace transfer::test
