/*
 * Exercises the settings store end to end against real files in a temporary folder: typed values,
 * explicit and background saves, and recovery after crashes or damage. A test changes one store
 * and then opens a second on the same path, so what the second reads comes from the disk and not
 * from the first one's memory. Saves write the main file first and its backup copy after it, and
 * the recovery tests rest on that order. Failures are staged through odd things placed at the path
 * or through a step hook in AtomicFile, which is shared by the whole process and must be put back
 * before a test ends. ConsoleCapture has to exist before the call whose messages are checked.
 */
#include "engine/storage/StoredSettings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <future>
#include <limits>
#include <optional>

#include "engine/Console.h"
#include "engine/storage/SettingsFile.h"
#include "tests/engine/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fixture of its own and so a folder of its own. The folder is a fixture member,
// so it outlives the stores a test body holds, including one whose destructor still waits for a
// write.
struct SettingsFixture : ::testing::Test {
    fs::path File() const { return folder / "settings.json"; }
    std::unique_ptr<StoredSettings> Open() const { return std::make_unique<StoredSettings>(File()); }

    // Names in the folder other than the settings file and its backup.
    std::vector<std::string> OtherFiles() const {
        std::vector<std::string> names;
        for (const auto& name : folder.Names()) {
            // What remains is temporary files and files set aside as unreadable, so an empty
            // result means a save or an opening left nothing extra behind.
            if (name != "settings.json" && name != "settings.json.bak") names.push_back(name);
        }
        return names;
    }

    TempFolder folder;
};

bool SameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

TEST_F(SettingsFixture, EachTypeReadsBackOnlyAsItselfBeforeAndAfterASave) {
    struct Case {
        const char* name;
        std::string key;
        std::function<void(StoredSettings&, const std::string&)> set;
        // Exactly one of the three optionals is filled in each case. An empty one means that
        // getter must treat the key as absent and return the caller's default.
        std::optional<std::string> asString;
        std::optional<std::int32_t> asInt;
        std::optional<float> asFloat;
    };
    const auto setString = [](std::string value) {
        // The value is captured by copy because the returned function runs long after this
        // lambda's parameter is gone.
        return [value](StoredSettings& s, const std::string& key) { s.SetString(key, value); };
    };
    const auto setInt = [](std::int32_t value) {
        return [value](StoredSettings& s, const std::string& key) { s.SetInt(key, value); };
    };
    const auto setFloat = [](float value) {
        return [value](StoredSettings& s, const std::string& key) { s.SetFloat(key, value); };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The keys must stay distinct, since all cases share one store and the count at the end relies
    // on it. Strings with an embedded zero or broken UTF-8 are given an explicit length: without
    // the 5, the text would end at its zero byte and only two bytes would be tested.
    const std::vector<Case> cases = {
        {"string", "USER_REGISTERED_EMAIL", setString("a@b.c"), "a@b.c", {}, {}},
        {"empty string", "empty", setString(""), "", {}, {}},
        {"persian text", "name", setString("بازیکن ۱"), "بازیکن ۱", {}, {}},
        {"json text", "K_LastMatchData", setString(R"({"matchId":"x\"y","playerID":1})"),
         R"({"matchId":"x\"y","playerID":1})", {}, {}},
        {"bytes that are not utf-8", "raw", setString(std::string("\xff\xfe\x00\xc0\x80", 5)),
         std::string("\xff\xfe\x00\xc0\x80", 5), {}, {}},
        {"int", "HAS_SEEN_ENTER_EMAIL", setInt(1), {}, 1, {}},
        {"int max", "max", setInt(std::numeric_limits<std::int32_t>::max()), {},
         std::numeric_limits<std::int32_t>::max(), {}},
        {"int min", "min", setInt(std::numeric_limits<std::int32_t>::min()), {},
         std::numeric_limits<std::int32_t>::min(), {}},
        {"float", "volume", setFloat(0.1f), {}, {}, 0.1f},
        {"float max", "big", setFloat(std::numeric_limits<float>::max()), {}, {},
         std::numeric_limits<float>::max()},
        {"smallest float", "tiny", setFloat(std::numeric_limits<float>::denorm_min()), {}, {},
         std::numeric_limits<float>::denorm_min()},
        {"negative zero", "zero", setFloat(-0.0f), {}, {}, -0.0f},
        {"nan", "nan", setFloat(nan), {}, {}, nan},
        {"infinity", "inf", setFloat(-inf), {}, {}, -inf},
        {"empty key", "", setInt(5), {}, 5, {}},
        {"key that is not utf-8", std::string("k\xc3", 2), setInt(6), {}, 6, {}},
        {"key with quotes and a newline", "a\"b\nc", setString("v"), "v", {}, {}},
    };

    auto live = Open();
    for (const auto& c : cases) c.set(*live, c.key);
    ASSERT_TRUE(live->Save());
    // The live store stays open, so the same checks run on values that never left memory and on
    // values that went through the file.
    auto reopened = Open();

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (StoredSettings* store : {live.get(), reopened.get()}) {
            SCOPED_TRACE(store == live.get() ? "in memory" : "after reopening");
            EXPECT_TRUE(store->HasKey(c.key));
            // The defaults "default", -77 and 7.5 occur in no case, so a returned default can't be
            // mistaken for a stored value. For the key "max", GetInt gives 2147483647 while
            // GetString gives "default" and GetFloat gives 7.5.
            EXPECT_EQ(store->GetString(c.key, "default"), c.asString.value_or("default"));
            EXPECT_EQ(store->GetInt(c.key, -77), c.asInt.value_or(-77));
            EXPECT_TRUE(SameFloat(store->GetFloat(c.key, 7.5f), c.asFloat.value_or(7.5f)));
        }
    }
    // Catches keys that merged or entries that were added on the way through the file, which the
    // lookups by key would not show.
    EXPECT_EQ(reopened->Values().size(), cases.size());
}

TEST_F(SettingsFixture, MissingKeysReadTheirDefaults) {
    auto store = Open();
    EXPECT_FALSE(store->HasKey("K_IsPopup_NewUserTutorialShown"));
    // Without a second argument the getters fall back to 0 and to an empty string.
    EXPECT_EQ(store->GetInt("K_IsPopup_NewUserTutorialShown"), 0);
    EXPECT_EQ(store->GetString("USER_REGISTERED_EMAIL"), "");
    EXPECT_EQ(store->GetFloat("volume", 0.25f), 0.25f);
    EXPECT_TRUE(folder.Names().empty());  // opening a store that was never saved writes nothing
}

TEST_F(SettingsFixture, WritingAnotherTypeReplacesTheValueAndDeletesReachTheFile) {
    auto store = Open();
    store->SetInt("k", 3);
    store->SetString("k", "three");
    // A key holds one value of one type. Once "k" is a string, the earlier 3 is gone and GetInt
    // gives its default.
    EXPECT_EQ(store->GetInt("k", -1), -1);
    EXPECT_EQ(store->GetString("k"), "three");

    store->SetInt("gone", 1);
    store->SetInt("kept", 2);
    ASSERT_TRUE(store->Save());
    // The key is already on the disk from the save above, so the next save has to take it out of
    // the file and not merely leave it unwritten.
    store->DeleteKey("gone");
    // Deleting a key that isn't there is allowed and disturbs nothing: the keys checked below
    // survive it.
    store->DeleteKey("never there");
    EXPECT_FALSE(store->HasKey("gone"));
    ASSERT_TRUE(store->Save());
    auto reopened = Open();
    EXPECT_FALSE(reopened->HasKey("gone"));
    EXPECT_EQ(reopened->GetInt("kept"), 2);
    EXPECT_EQ(reopened->GetString("k"), "three");

    reopened->DeleteAll();
    EXPECT_FALSE(reopened->HasKey("kept"));
    ASSERT_TRUE(reopened->Save());
    EXPECT_TRUE(Open()->Values().empty());
}

TEST_F(SettingsFixture, ChangesReachTheFileOnlyWhenSaved) {
    auto store = Open();
    store->SetString("a", "1");
    // A second store on the same path sees only the disk, where nothing has been written yet.
    EXPECT_FALSE(Open()->HasKey("a"));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetString("a"), "1");
}

TEST_F(SettingsFixture, AFailedSaveKeepsTheChangesForTheNextSave) {
    // A plain file where the folder should be makes the save fail without touching permissions
    // (which root, as tests may run, would ignore).
    const fs::path blocked = folder / "blocked";
    WriteAll(blocked, "not a folder");
    // The parent of this path is a plain file, so the store can be created but its save has
    // nowhere to write.
    StoredSettings store(blocked / "settings.json");
    store.SetInt("coins", 40);
    {
        ConsoleCapture console;
        const FileStatus status = store.Save();
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.error.empty());
        EXPECT_TRUE(console.Contains("not saved"));
    }
    // The failed save must not mark the values as written, otherwise the retry below could skip
    // them.
    EXPECT_TRUE(store.HasUnsavedChanges());
    EXPECT_EQ(store.GetInt("coins"), 40);

    // Swaps the obstacle for a real folder. The store is not changed in between, so the save that
    // follows succeeds with the values kept from the failed one.
    fs::remove(blocked);
    fs::create_directory(blocked);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(StoredSettings(blocked / "settings.json").GetInt("coins"), 40);
}

TEST_F(SettingsFixture, AStartedSaveWritesTheValuesOfItsStartAndFinishGivesItsOutcome) {
    auto store = Open();
    store->SetString("a", "1");
    // StartSave fixes the values to be written at this moment; the store can be changed again
    // while the write runs.
    store->StartSave();
    store->SetString("a", "2");  // after the start: left for the next save
    ASSERT_TRUE(store->FinishSave());
    EXPECT_EQ(Open()->GetString("a"), "1");
    EXPECT_TRUE(store->HasUnsavedChanges());

    // With no save under way, FinishSave saves; another StartSave or Save waits for the write
    // under way first (the backup copy FinishSave did not wait for included), so the last values
    // are the ones left on the disk.
    ASSERT_TRUE(store->FinishSave());
    EXPECT_EQ(Open()->GetString("a"), "2");
    // Opening a store on the backup's own path works because the backup has the same format as the
    // main file.
    EXPECT_EQ(StoredSettings(StoredSettings::BackupOf(File())).GetString("a"), "2");
    // "3" and "4" each go to a started write and "5" to the final Save. If the writes could
    // overtake one another, the file might end with "3" or "4".
    store->SetString("a", "3");
    store->StartSave();
    store->SetString("a", "4");
    store->StartSave();
    store->SetString("a", "5");
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(Open()->GetString("a"), "5");

    // The store's end waits for its write.
    store->SetString("a", "6");
    store->StartSave();
    // Destroys the store with its write possibly still running. If the destructor did not wait,
    // the next line could read "5".
    store.reset();
    EXPECT_EQ(Open()->GetString("a"), "6");
    EXPECT_TRUE(OtherFiles().empty());
}

// FinishSave gives the outcome once the file is in place, without waiting for its backup copy;
// the next write waits for that copy, so it is whole and the writes stay in order.
TEST_F(SettingsFixture, FinishSaveWaitsForTheFileNotForItsBackupCopy) {
    auto store = Open();
    store->SetString("a", "1");
    // A shared_future stays ready once released, so the hook can wait on it again: the backup copy
    // of the second save below passes straight through.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const fs::path backup = StoredSettings::BackupOf(File());
    // Holds the backup copy's write (on the writer thread) until the test lets it go: a
    // FinishSave that waited for the copy would never return.
    auto previous = AtomicFile::SetStepHookForTests([released, backup](ReplaceStep step, const fs::path& temporary) {
        // Matches only the backup's temporary file, by its name. Blocking the main file's write
        // here as well would hang FinishSave, because the release comes after it.
        if (step == ReplaceStep::TemporaryWritten &&
            temporary.filename().string().rfind(backup.filename().string() + ".tmp-", 0) == 0) {
            released.wait();
        }
        // False lets the replacement go on; true would stop it at this step, as the crash test
        // below does.
        return false;
    });
    store->StartSave();
    ASSERT_TRUE(store->FinishSave());
    EXPECT_FALSE(store->HasUnsavedChanges());
    EXPECT_EQ(Open()->GetString("a"), "1");
    // The release must come before the next Save, which waits for the held copy and would
    // otherwise never return.
    release.set_value();

    store->SetString("a", "2");
    ASSERT_TRUE(store->Save());
    // Restored only after Save has returned, so the hook stays in place for the whole of both
    // writes.
    AtomicFile::SetStepHookForTests(previous);
    EXPECT_EQ(Open()->GetString("a"), "2");
    EXPECT_EQ(StoredSettings(backup).GetString("a"), "2");
    EXPECT_TRUE(OtherFiles().empty());
}

TEST_F(SettingsFixture, AStartedSaveThatFailsIsReportedByFinishAndTriedAgain) {
    // A folder where the file belongs (made after the store opened, which would move it aside):
    // the write itself fails, on the writer thread.
    auto store = Open();
    // Makes settings.json itself a folder with something in it, so the new file cannot be renamed
    // over it.
    fs::create_directories(File() / "in-the-way");
    store->SetInt("coins", 40);
    store->StartSave();
    {
        ConsoleCapture console;
        const FileStatus status = store->FinishSave();
        EXPECT_FALSE(status);
        EXPECT_FALSE(status.error.empty());
        EXPECT_TRUE(console.Contains("not saved"));
    }
    EXPECT_TRUE(store->HasUnsavedChanges());

    fs::remove_all(File());
    // No save is under way any more, so this call writes the values still marked unsaved, without
    // another StartSave.
    ASSERT_TRUE(store->FinishSave());
    EXPECT_EQ(Open()->GetInt("coins"), 40);
}

// A crash at any point of a save leaves the values of the save before or of this one, never a mix
// and never garbage; the next start cleans up what the crash left.
TEST_F(SettingsFixture, ACrashDuringSaveLeavesTheOldOrTheNewValues) {
    // One simulated crash: the save is stopped at `step`, after `damage` has altered the files the
    // way a lost write might. `expectNew` tells which of the two saves the next opening must show.
    struct Case {
        const char* name;
        ReplaceStep step;
        std::function<void(const fs::path& temporary, const fs::path& file)> damage;
        bool expectNew;
        bool inBackupCopy = false;  // the crash comes while the backup copy is written
    };
    const auto nothing = [](const fs::path&, const fs::path&) {};
    const auto cutInHalf = [](const fs::path& target) { fs::resize_file(target, fs::file_size(target) / 2); };
    // The backup is written after the main file, so a crash right after the main file's rename
    // finds the backup still at the save before. That is why cutting the main file at that point
    // must give 10 and not 20, while a crash during the backup copy finds the new main file
    // complete.
    const std::vector<Case> cases = {
        {"before the rename", ReplaceStep::TemporaryWritten, nothing, false},
        {"temporary file cut short", ReplaceStep::TemporaryWritten,
         [&](const fs::path& temporary, const fs::path&) { cutInHalf(temporary); }, false},
        {"temporary file empty", ReplaceStep::TemporaryWritten,
         [](const fs::path& temporary, const fs::path&) { fs::resize_file(temporary, 0); }, false},
        {"backup copy not yet in place", ReplaceStep::TemporaryWritten, nothing, true, true},
        {"backup copy in place, its folder not flushed", ReplaceStep::Renamed, nothing, true, true},
        {"after the rename, before the folder was flushed", ReplaceStep::Renamed, nothing, true},
        {"main file cut short after the rename", ReplaceStep::Renamed,
         [&](const fs::path&, const fs::path& file) { cutInHalf(file); }, false},
        {"main file empty after the rename", ReplaceStep::Renamed,
         [](const fs::path&, const fs::path& file) { fs::resize_file(file, 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty folder, so no backup or set-aside file of the case before
        // can affect the recovery.
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
        {
            auto store = Open();
            store->SetString("name", "old");
            store->SetInt("coins", 10);
            ASSERT_TRUE(store->Save());
            store->SetString("name", "new");
            store->SetInt("coins", 20);
            // This key exists only in the second save, so finding it beside the old values, or
            // missing it beside the new ones, would reveal a mix.
            store->SetFloat("added", 1.5f);

            ConsoleCapture quiet;
            // The hook refers to locals of this loop, so it must be replaced before they go out of
            // scope.
            auto previous = AtomicFile::SetStepHookForTests([&](ReplaceStep step, const fs::path& temporary) {
                const bool backupCopy = temporary.filename().string().starts_with("settings.json.bak.");
                // Both files pass through the same steps, so the step alone doesn't tell them
                // apart. Steps other than the chosen one go on undisturbed.
                if (step != c.step || backupCopy != c.inBackupCopy) return false;
                c.damage(temporary, File());
                return true;
            });
            // Only the main file makes the save: a missed backup copy is logged, not a failure.
            EXPECT_EQ(store->Save().Ok(), c.inBackupCopy);
            // Put back before the store ends and before the reopening below, whose own writes must
            // not be stopped. In the cases where the save failed, the store then goes away with
            // unsaved changes, and those must not reach the disk.
            AtomicFile::SetStepHookForTests(std::move(previous));
        }

        ConsoleCapture console;
        auto reopened = Open();
        EXPECT_EQ(reopened->GetString("name"), c.expectNew ? "new" : "old");
        EXPECT_EQ(reopened->GetInt("coins"), c.expectNew ? 20 : 10);
        EXPECT_EQ(reopened->HasKey("added"), c.expectNew);
        for (const auto& name : OtherFiles()) {
            // A damaged main file may have been set aside under another name, so only temporary
            // files are ruled out here.
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " left behind";
        }
        // With the main file deleted the backup gives the save before or this one, whole.
        if (c.inBackupCopy) {
            fs::remove(File());
            auto restored = Open();
            // Either save is acceptable, depending on whether the backup had been renamed into
            // place, but the values must belong together: "new" with 20 or "old" with 10.
            const std::string name = restored->GetString("name");
            EXPECT_TRUE(name == "old" || name == "new") << name;
            EXPECT_EQ(restored->GetInt("coins"), name == "new" ? 20 : 10);
        }
    }
}

TEST_F(SettingsFixture, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Starts from a properly encoded document, so the shortened cases differ from a readable file
    // only in where they end.
    const std::string good = detail::EncodeSettings({{"coins", std::int32_t{5}}, {"name", std::string("x")}});
    // The nested case has 100000 opening brackets, enough to exhaust the stack of a reader that
    // recursed once per level without a limit.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"last brace missing", good.substr(0, good.rfind('}'))},
        {"not json", "coins=5\n"},
        {"binary", std::string("\x00\x01\x02\xff\xfe\x7b", 6)},
        {"json of another shape", R"([{"key":"coins","type":"int","value":5}])"},
        {"another format", R"({"format":2,"entries":[]})"},
        {"entries not a list", R"({"format":1,"entries":{"coins":5}})"},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The save at the end of the previous case left a backup behind. Without this wipe the
        // next opening would recover 9 from it instead of starting empty.
        fs::remove_all(folder.Path());
        fs::create_directory(folder.Path());
        WriteAll(File(), c.bytes);

        ConsoleCapture console;
        auto store = Open();
        EXPECT_TRUE(store->Values().empty());
        EXPECT_TRUE(console.Contains("could not read " + File().string()));
        // Must stop the test on failure, because front() on an empty list is undefined.
        ASSERT_EQ(OtherFiles().size(), 1u);
        const std::string aside = OtherFiles().front();
        EXPECT_EQ(aside.rfind("settings.json.unreadable-", 0), 0u) << aside;
        EXPECT_TRUE(console.Contains(aside));
        // The set-aside file keeps the exact bytes, and the check after it shows that it was moved
        // and not copied.
        EXPECT_EQ(ReadAll(folder / aside), c.bytes);
        EXPECT_FALSE(fs::exists(File()));

        // The store works on as a fresh one.
        store->SetInt("coins", 9);
        ASSERT_TRUE(store->Save());
        EXPECT_EQ(Open()->GetInt("coins"), 9);
    }
}

// If the folder stayed at the path, no later save could put its file there; the successful save
// below shows that it was moved out of the way.
TEST_F(SettingsFixture, AFolderInPlaceOfTheFileIsMovedAsideToo) {
    fs::create_directory(File());
    ConsoleCapture console;
    auto store = Open();
    EXPECT_TRUE(console.Contains("could not read"));
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(Open()->GetInt("coins"), 1);
}

TEST_F(SettingsFixture, ADamagedFileIsRecoveredWithItsLastSave) {
    {
        auto store = Open();
        store->SetInt("coins", 10);
        ASSERT_TRUE(store->Save());
        store->SetInt("coins", 20);
        ASSERT_TRUE(store->Save());
    }
    // Written after the store has ended, so no write of its own can still replace the damaged
    // text.
    WriteAll(File(), "{\"format\":1,\"entr");
    {
        ConsoleCapture console;
        // The answer is 20 and not 10 because each save also renews the backup, which therefore
        // holds the last save and not the one before it.
        EXPECT_EQ(Open()->GetInt("coins"), 20);
        EXPECT_TRUE(console.Contains("from the backup"));
    }
    // The recovered values are back in the main file, so they survive a run that never saves.
    ConsoleCapture console;
    // Opening again without a complaint proves that the first recovery rewrote the main file and
    // did not just load the backup into memory.
    EXPECT_EQ(Open()->GetInt("coins"), 20);
    EXPECT_FALSE(console.Contains("could not read"));
}

TEST_F(SettingsFixture, ADeletedFileIsRestoredFromItsBackupNotSavedOverEmpty) {
    {
        auto store = Open();
        store->SetString("terms", "accepted");
        ASSERT_TRUE(store->Save());
        store->SetString("email", "player@pemtar.test");
        ASSERT_TRUE(store->Save());
    }
    fs::remove(File());
    {
        ConsoleCapture console;
        auto store = Open();
        EXPECT_EQ(store->GetString("terms"), "accepted");
        EXPECT_EQ(store->GetString("email"), "player@pemtar.test") << "the last save is in the backup too";
        EXPECT_TRUE(console.Contains("is missing; starting from the backup"));
        store->SetInt("coins", 5);
        ASSERT_TRUE(store->Save());
        // Saves again with nothing changed since, which must neither fail nor cost the backup its
        // restored values.
        ASSERT_TRUE(store->Save());
    }
    // Back in the main file, and the backup behind it still holds the restored state.
    EXPECT_EQ(Open()->GetString("terms"), "accepted");
    // Reads the backup's raw text, so the check looks at that file alone and no recovery can step
    // in.
    EXPECT_NE(ReadAll(StoredSettings::BackupOf(File())).find("accepted"), std::string::npos);
    // A first run, with neither file, starts empty without a word.
    fs::remove(File());
    fs::remove(StoredSettings::BackupOf(File()));
    ConsoleCapture console;
    EXPECT_EQ(Open()->GetString("terms"), "");
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(SettingsFixture, ADamagedBackupIsSetAsideNotSavedOver) {
    {
        auto store = Open();
        store->SetInt("coins", 10);
        ASSERT_TRUE(store->Save());
        store->SetInt("coins", 20);
        ASSERT_TRUE(store->Save());
    }
    WriteAll(File(), "{\"format\":1,\"entr");
    WriteAll(StoredSettings::BackupOf(File()), "{\"format\":1,\"ent");
    ConsoleCapture console;
    auto store = Open();
    // With both files damaged there is nothing to recover, so the getter's own default of 0 comes
    // back.
    EXPECT_EQ(store->GetInt("coins"), 0);
    EXPECT_TRUE(console.Contains("Stored settings: the backup")) << "the message names its store";
    store->SetInt("coins", 30);
    ASSERT_TRUE(store->Save());
    // The saves renew the main file and the backup, so a damaged file still lying at either path
    // would be overwritten by now.
    ASSERT_TRUE(store->Save());
    // Both damaged files are kept for a look later, whatever the saves after them did.
    const auto others = OtherFiles();
    ASSERT_EQ(others.size(), 2u);
    // The damaged texts are 17 and 16 bytes long. Their sum of 33 shows that both are complete
    // without depending on the order in which the folder lists them.
    EXPECT_EQ(ReadAll(folder / others[0]).size() + ReadAll(folder / others[1]).size(), 33u);
}

TEST_F(SettingsFixture, UnusableEntriesAreLeftOutAndTheRestKept) {
    struct Case {
        const char* name;
        std::string entry;
    };
    // The number cases sit just outside what fits: 2147483648 is one above the largest 32-bit int,
    // -2147483649 is one below the smallest, and 1e39 exceeds the largest float, about 3.4e38.
    const std::vector<Case> cases = {
        {"unknown type", R"({"key":"a","type":"bool","value":true})"},
        {"int too large", R"({"key":"b","type":"int","value":2147483648})"},
        {"int too small", R"({"key":"c","type":"int","value":-2147483649})"},
        {"int with a fraction", R"({"key":"d","type":"int","value":1.5})"},
        {"string that is a number", R"({"key":"e","type":"string","value":5})"},
        {"float beyond float range", R"({"key":"f","type":"float","value":1e39})"},
        {"float as an unknown word", R"({"key":"g","type":"float","value":"lots"})"},
        {"no key", R"({"type":"int","value":1})"},
        {"key in broken hex", R"({"key":{"hex":"zz"},"type":"int","value":1})"},
        {"no value", R"({"key":"h","type":"int"})"},
        {"not an object", R"(42)"},
    };
    // The entries share one document with a usable one at the front, so a reader that gave up on
    // the whole file at the first bad entry would lose "good" as well.
    std::string document = R"({"format":1,"entries":[{"key":"good","type":"int","value":7})";
    for (const auto& c : cases) document += "," + c.entry;
    document += "]}";
    WriteAll(File(), document);

    ConsoleCapture console;
    auto store = Open();
    EXPECT_EQ(store->Values().size(), 1u);
    EXPECT_EQ(store->GetInt("good"), 7);
    int warnings = 0;
    // The comparison adds 1 for each warning. The 11 bad entries must give exactly 11 warnings, so
    // none is dropped silently or reported twice.
    for (const auto& line : console.Lines()) warnings += line.channel == ConsoleChannel::Warning;
    EXPECT_EQ(warnings, static_cast<int>(cases.size()));
    EXPECT_TRUE(fs::exists(File()));  // a readable file is not moved aside for a bad entry
}

TEST(SharedStoredSettingsTest, LivesInTheDataFolderAndResetDropsUnsavedChanges) {
    TempFolder folder;
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", (folder / "data").string());
    // The variable must be set before this reset, so that the next call to Shared() makes a store
    // in the temporary folder and doesn't keep one from an earlier test.
    StoredSettings::ResetShared();
    StoredSettings::Shared().SetInt("saved", 1);
    ASSERT_TRUE(StoredSettings::Shared().Save());
    StoredSettings::Shared().SetInt("unsaved", 2);
    EXPECT_EQ(StoredSettings::Shared().File(), folder / "data" / "settings.json");

    StoredSettings::ResetShared();
    EXPECT_EQ(StoredSettings::Shared().GetInt("saved"), 1);
    // The reset discards the shared store without saving it, so only the key written by the
    // explicit Save comes back.
    EXPECT_FALSE(StoredSettings::Shared().HasKey("unsaved"));
    // Drops the store tied to this folder before the environment and the folder go out of scope,
    // so later tests in the process don't inherit it.
    StoredSettings::ResetShared();
}

}  // namespace
