/*
 * Runs AtomicFile against real files: creating a file that must not exist yet, replacing one while
 * its old contents become a backup, moving bad files aside, and reading with a clear split between
 * absent and failed. Tests make their own TempFolder, so no state passes between them and the list
 * of names in the folder shows what a call left behind.
 */
#include "engine/storage/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "tests/engine/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(AtomicFileTest, CreateNewNeverReplacesAnExistingFile) {
    TempFolder folder;
    const fs::path file = folder / "device-id";
    EXPECT_EQ(AtomicFile::CreateNew(file, "first").outcome, CreateOutcome::Created);
    EXPECT_EQ(AtomicFile::CreateNew(file, "second").outcome, CreateOutcome::AlreadyExists);
    EXPECT_EQ(ReadAll(file), "first");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"device-id"});  // no temporary left behind
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permission bits; 0600 lets the owner read
    // and write and nobody else do anything.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(AtomicFileTest, ReplaceKeepsTheOldContentsAsTheBackup) {
    TempFolder folder;
    const fs::path file = folder / "settings.json";
    const fs::path backup = folder / "settings.json.bak";
    ASSERT_TRUE(AtomicFile::Replace(file, "one", backup));
    // The first Replace finds no old file, so there is nothing to back up and no empty backup may
    // appear.
    EXPECT_FALSE(fs::exists(backup));
    ASSERT_TRUE(AtomicFile::Replace(file, "two", backup));
    ASSERT_TRUE(AtomicFile::Replace(file, "three", backup));
    EXPECT_EQ(ReadAll(file), "three");
    // The backup goes back one step only: after "one", "two" and "three" it holds "two", and "one"
    // is gone.
    EXPECT_EQ(ReadAll(backup), "two");
    EXPECT_EQ(folder.Names().size(), 2u);
}

TEST(AtomicFileTest, FilesMovedAsideInTheSameSecondKeepDistinctNames) {
    TempFolder folder;
    const fs::path file = folder / "settings.json";
    std::vector<fs::path> aside;
    for (const char* bytes : {"first", "second", "third"}) {
        WriteAll(file, bytes);
        std::string error;
        // These moves run back to back, so a name built only from the tag and a time in seconds
        // would clash and lose an earlier file.
        const auto moved = AtomicFile::MoveAside(file, "unreadable", &error);
        ASSERT_TRUE(moved) << error;
        aside.push_back(*moved);
    }
    EXPECT_EQ(ReadAll(aside[0]), "first");
    EXPECT_EQ(ReadAll(aside[1]), "second");
    EXPECT_EQ(ReadAll(aside[2]), "third");
    EXPECT_FALSE(fs::exists(file));

    // A file damaged at every start: only the newest few are kept, of each tag apart.
    for (int i = 0; i < 12; ++i) {
        WriteAll(file, "again " + std::to_string(i));
        ASSERT_TRUE(AtomicFile::MoveAside(file, "unreadable", nullptr));
    }
    WriteAll(file, "damaged");
    // One file under a second tag must neither count against the "unreadable" ones nor push one of
    // them out.
    ASSERT_TRUE(AtomicFile::MoveAside(file, "damaged", nullptr));
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().find(".unreadable-") != std::string::npos) kept.push_back(ReadAll(entry.path()));
    }
    std::sort(kept.begin(), kept.end());
    // With 3 moves above and 12 here, 15 files went aside under this tag and the last three
    // remain. Sorting is by text, which puts "again 10" before "again 9".
    EXPECT_EQ(kept, (std::vector<std::string>{"again 10", "again 11", "again 9"}));
    EXPECT_EQ(folder.Names().size(), AtomicFile::kMaxAside + 1);
}

TEST(AtomicFileTest, ReadTellsMissingFromUnreadable) {
    TempFolder folder;
    WriteAll(folder / "plain", "x");
    fs::create_directory(folder / "folder");
    WriteAll(folder / "huge", "");
    fs::resize_file(folder / "huge", AtomicFile::kMaxReadBytes + 1);  // sparse: costs no disk
    struct Case {
        const char* name;
        fs::path path;
        FileRead::State state;
    };
    const std::vector<Case> cases = {
        {"missing", folder / "none", FileRead::State::Missing},
        {"missing folder", folder / "none" / "file", FileRead::State::Missing},
        {"under a plain file", folder / "plain" / "file", FileRead::State::Missing},
        {"a folder", folder / "folder", FileRead::State::Failed},
        {"too large to read whole", folder / "huge", FileRead::State::Failed},
        {"plain", folder / "plain", FileRead::State::Read},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileRead read = AtomicFile::Read(c.path);
        EXPECT_EQ(read.state, c.state);
        // An error text belongs to Failed alone; for Missing and Read it has to stay empty.
        EXPECT_EQ(read.error.empty(), c.state != FileRead::State::Failed) << read.error;
    }
}

}  // namespace
