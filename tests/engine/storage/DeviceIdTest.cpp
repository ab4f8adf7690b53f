/*
 * Checks where a device id comes from: the file device-id first, then a copy in a ProtectedStore
 * if one is passed, and a newly made id only when neither can give one. The id is 64 lower-case
 * hex digits, written to the file with a newline after it. The tests spoil or remove these sources
 * between calls to Load, then compare the id, the files and the console lines.
 */
#include "engine/storage/DeviceId.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/Console.h"
#include "engine/storage/ProtectedStore.h"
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
    // The newline is optional on reading: 64 digits alone are a whole id, and treating them as
    // damaged would change it.
    EXPECT_EQ(DeviceId::Load(folder.Path()), id);
}

TEST(DeviceIdTest, ADamagedFileIsKeptAsideAndReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Apart from the empty file, a row breaks one rule: 63 digits instead of 64, capitals, a "g"
    // among the digits, or a second newline.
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
        // A second Load giving the same id shows that the new one was written and not merely
        // returned.
        EXPECT_EQ(DeviceId::Load(folder.Path()), id);
        EXPECT_EQ(folder.Names().size(), 2u);  // the new file and the damaged one
    }
}

TEST(DeviceIdTest, ADamagedOrLostFileIsRestoredFromItsProtectedCopy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
    };
    const std::vector<Case> cases = {
        {"damaged", [](const fs::path& file) { WriteAll(file, "garbage\n"); }},
        {"deleted", [](const fs::path& file) { fs::remove(file); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        std::string id;
        {
            // This store ends with the block, so the one opened below must find the copy on disk.
            // The test does not call Save, which leaves that to Load.
            ProtectedStore copies(folder / "protected.json", folder / "protected.key");
            id = DeviceId::Load(folder.Path(), &copies);
        }
        c.spoil(folder / "device-id");
        ConsoleCapture console;
        ProtectedStore copies(folder / "protected.json", folder / "protected.key");
        EXPECT_EQ(DeviceId::Load(folder.Path(), &copies), id) << "a new id is a new account";
        EXPECT_TRUE(console.Contains("restored from its protected copy"));
        EXPECT_EQ(ReadAll(folder / "device-id"), id + "\n");
    }
    // No copy left either: only then a new id, copied in turn.
    TempFolder folder;
    ProtectedStore copies(folder / "protected.json", folder / "protected.key");
    const std::string first = DeviceId::Load(folder.Path(), &copies);
    fs::remove(folder / "device-id");
    // Both sources have to go. With only the file removed, Load would bring back the first id, as
    // in the "deleted" row above.
    copies.DeleteAll();
    const std::string made = DeviceId::Load(folder.Path(), &copies);
    EXPECT_NE(made, first);
    // The copy is the bare id, without the newline that the file carries.
    EXPECT_EQ(copies.GetString("K_DeviceId"), made);
}

TEST(DeviceIdTest, WithoutAUsableFolderAnIdForThisRunIsGiven) {
    TempFolder folder;
    WriteAll(folder / "blocked", "x");
    ConsoleCapture console;
    // The path names a plain file, so no id can be kept below it; the caller still gets a
    // well-formed one.
    const std::string id = DeviceId::Load(folder / "blocked");
    EXPECT_TRUE(DeviceId::IsWellFormed(id));
    EXPECT_TRUE(console.Contains("this run only"));
}

TEST(DeviceIdTest, SharedIsTheDataFoldersId) {
    TempFolder folder;
    // The variable has to be set before the first call to Shared, since the id is not read again
    // afterwards.
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", folder.Path().string());
    // Shared reads the folder once per process; no other test here asks for it.
    const std::string& id = DeviceId::Shared();
    EXPECT_EQ(ReadAll(folder / "device-id"), id + "\n");
    // Equal addresses show that both calls return the same object, not two equal strings.
    EXPECT_EQ(&id, &DeviceId::Shared());
}

}  // namespace
