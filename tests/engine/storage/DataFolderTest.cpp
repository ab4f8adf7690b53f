/*
 * Checks how DataFolder chooses the data folder and how it makes that folder ready for use. The
 * choice depends on process-wide state, namely an override and three environment variables, so the
 * tests set what they need through ScopedEnvironment before they call Path or Ensure. Ensure is
 * then run on real folders, where the mode, the owner and the error text are compared.
 */
#include "engine/storage/DataFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "tests/engine/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    // An empty optional means the source is not given at all, which is a separate case from one
    // given as an empty string.
    std::optional<std::string> option;
    std::optional<std::string> dataDir;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;  // "CWD/" stands for the working directory
};

TEST(DataFolderTest, TheOptionWinsThenTheVariableThenXdgThenHome) {
    const std::string cwd = fs::current_path().string();
    const std::vector<Case> cases = {
        {"option over everything", "/opt/o", "/env", "/xdg", "/home/u", "/opt/o"},
        {"relative option", "rel/dir", "/env", "/xdg", "/home/u", "CWD/rel/dir"},
        {"variable over xdg", {}, "/env/d", "/xdg", "/home/u", "/env/d"},
        {"relative variable", {}, "d", "/xdg", "/home/u", "CWD/d"},
        {"empty variable ignored", {}, "", "/xdg", "/home/u", "/xdg/pemtar"},
        {"xdg data home", {}, {}, "/xdg", "/home/u", "/xdg/pemtar"},
        {"relative xdg ignored", {}, {}, "xdg", "/home/u", "/home/u/.local/share/pemtar"},
        {"empty xdg ignored", {}, {}, "", "/home/u", "/home/u/.local/share/pemtar"},
        {"home", {}, {}, {}, "/home/u", "/home/u/.local/share/pemtar"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnvironment dataDir("PEMTAR_DATA_DIR", c.dataDir);
        ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
        ScopedEnvironment home("HOME", c.home);
        if (c.option) DataFolder::SetOverride(*c.option);
        std::string expected = c.expected;
        // Searching at position 0 only makes this a prefix test. "CWD/rel/dir" loses its first
        // four characters and becomes rel/dir below the working directory.
        if (expected.rfind("CWD/", 0) == 0) expected = (fs::path(cwd) / expected.substr(4)).string();
        EXPECT_EQ(DataFolder::Path(), fs::path(expected));
        // The override is not bound to a scope as the variables are; left in place, it would win
        // in the rows that follow.
        DataFolder::ClearOverride();
    }
}

TEST(DataFolderTest, WithoutHomeTheAccountsHomeFolderIsUsed) {
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", std::nullopt);
    ScopedEnvironment xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnvironment home("HOME", std::nullopt);
    const fs::path folder = DataFolder::Path();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute());
    // The account's home differs between machines, so only the last part of the path and its being
    // absolute can be checked.
    EXPECT_EQ(folder.filename(), "pemtar");
}

TEST(DataFolderTest, EnsureCreatesTheFolderOwnerOnlyAndReportsWhatStopsIt) {
    TempFolder temp;
    // Neither "a" nor "b" exists yet, so Ensure has to create the parents as well as the folder
    // itself.
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", (temp / "a" / "b" / "pemtar").string());
    std::string error;
    const auto folder = DataFolder::Ensure(&error);
    ASSERT_TRUE(folder) << error;
    EXPECT_TRUE(fs::is_directory(*folder));
    struct stat info {};
    ASSERT_EQ(::stat(folder->c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(DataFolder::Ensure());  // already there

    WriteAll(temp / "file", "x");
    ScopedEnvironment blocked("PEMTAR_DATA_DIR", (temp / "file").string());
    EXPECT_FALSE(DataFolder::Ensure(&error));
    EXPECT_NE(error.find("not a folder"), std::string::npos) << error;
}

TEST(DataFolderTest, AnotherUsersFolderIsRefusedEvenWhenOnlyItsOwnerMayEnter) {
    if (::geteuid() != 0) GTEST_SKIP() << "handing a folder to another user needs root";
    TempFolder temp;
    const fs::path theirs = temp / "theirs";
    fs::create_directory(theirs);
    // Mode 0700 would pass a check of the permissions alone, so the refusal has to come from the
    // owner. Mode 0755 shows that a loose mode does not change the reason given.
    for (const mode_t mode : {0700, 0755}) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(::chmod(theirs.c_str(), mode), 0);
        ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
        ScopedEnvironment dataDir("PEMTAR_DATA_DIR", theirs.string());
        std::string error;
        EXPECT_FALSE(DataFolder::Ensure(&error));
        EXPECT_NE(error.find("belongs to another user"), std::string::npos) << error;
        struct stat info {};
        ASSERT_EQ(::stat(theirs.c_str(), &info), 0);
        // The owner has to be checked before the mode is tightened, or the 0755 folder would come
        // back as 0700 despite the refusal.
        EXPECT_EQ(info.st_mode & 0777, mode) << "left as it was";
    }
    ASSERT_EQ(::chown(theirs.c_str(), 0, 0), 0);
}

}  // namespace
