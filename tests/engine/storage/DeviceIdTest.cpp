#include "engine/storage/DeviceId.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "tests/engine/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

TEST(DeviceIdTest, StableForOneFolderAndDifferentForAnother) {
    TempFolder first;
    TempFolder second;
    const std::string id = DeviceId::Load(first.Path());
    EXPECT_TRUE(DeviceId::IsWellFormed(id)) << id;
    EXPECT_EQ(DeviceId::Load(first.Path()), id);
    EXPECT_EQ(ReadAll(first / "device-id"), id + "\n");
    EXPECT_NE(DeviceId::Load(second.Path()), id);
}

TEST(DeviceIdTest, AnIdWrittenWithoutNewlineIsKept) {
    TempFolder folder;
    const std::string id(64, 'a');
    WriteAll(folder / "device-id", id);
    EXPECT_EQ(DeviceId::Load(folder.Path()), id);
}

TEST(DeviceIdTest, ADamagedFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"empty", ""},
        {"too short", std::string(63, 'a') + "\n"},
        {"upper case", std::string(64, 'A') + "\n"},
        {"not hex", std::string(63, 'a') + "g\n"},
        {"two newlines", std::string(64, 'a') + "\n\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        WriteAll(folder / "device-id", c.bytes);
        ConsoleCapture console;
        const std::string id = DeviceId::Load(folder.Path());
        EXPECT_TRUE(DeviceId::IsWellFormed(id));
        EXPECT_TRUE(console.Contains("device id"));
        EXPECT_EQ(DeviceId::Load(folder.Path()), id);
        EXPECT_EQ(folder.Names().size(), 2u);  // the new file and the damaged one
    }
}

TEST(DeviceIdTest, WithoutAUsableFolderAnIdForThisRunIsGiven) {
    TempFolder folder;
    WriteAll(folder / "blocked", "x");
    ConsoleCapture console;
    const std::string id = DeviceId::Load(folder / "blocked");
    EXPECT_TRUE(DeviceId::IsWellFormed(id));
    EXPECT_TRUE(console.Contains("this run only"));
}

TEST(DeviceIdTest, SharedIsTheDataFoldersId) {
    TempFolder folder;
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", folder.Path().string());
    // Shared reads the folder once per process; no other test here asks for it.
    const std::string& id = DeviceId::Shared();
    EXPECT_EQ(ReadAll(folder / "device-id"), id + "\n");
    EXPECT_EQ(&id, &DeviceId::Shared());
}

}  // namespace
