/*
 * Checks saved settings by writing them through the typed accessors, the dictionary or the raw
 * store, and reading them back from memory or from disk. The fixture points the data folder at a
 * directory of the test's own before it resets the shared stores, and takes both down afterwards.
 * Resetting the stores in mid-test separates what was written out from what was only held in
 * memory. The dictionary tests get a similar effect by building a second dictionary over the same
 * key, which loads what the first one stored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <string>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/ProtectedStore.h"
#include "engine/storage/StoredSettings.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/settings/PlayerPrefsDictionary.h"
#include "framework/settings/PlayerPrefsKeys.h"
#include "server/NakamaManager.h"

namespace {

// The value type for the dictionary tests. The JSON library finds the two functions below by
// argument-dependent lookup, so they must stay in the same namespace as this struct.
struct Note {
    std::string text;
    int count = 0;
};
void to_json(nlohmann::ordered_json& j, const Note& n) { j = {{"text", n.text}, {"count", n.count}}; }
// Both at and get throw on a missing member or a wrong type. That is how a stored value such as 5
// fails to become a Note in the damaged dictionary test.
void from_json(const nlohmann::ordered_json& j, Note& n) {
    n.text = j.at("text").get<std::string>();
    n.count = j.at("count").get<int>();
}

// Each test gets a data folder of its own and fresh shared stores over it.
class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps parallel test processes apart, and the test name keeps tests within
        // one process apart.
        folder = std::filesystem::temp_directory_path() /
                 ("pemtar-prefs-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that ended early may have left a folder of the same name, and old values in it
        // would leak into this test.
        std::filesystem::remove_all(folder);
        DataFolder::SetOverride(folder);
        // The resets come after the override, so stores created from here on open in the new
        // folder.
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
    }
    void TearDown() override {
        // The stores go first, while their folder still exists and is still the one in force.
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
        DataFolder::ClearOverride();
        std::filesystem::remove_all(folder);
    }
    // Drops the in-memory stores so the next read comes from the disk.
    static void Reopen() {
        // Nothing is saved here on purpose: a value that no setter has flushed is lost, which the
        // flushing test relies on.
        StoredSettings::ResetShared();
        ProtectedStore::ResetShared();
    }
    static StoredSettings& Store() { return StoredSettings::Shared(); }

    std::filesystem::path folder;
};

TEST_F(PlayerPrefsTest, FlagsReadStrictlyOrLoosely) {
    struct Case {
        const char* name;
        std::optional<int> stored;
        bool popupShown;  // true only for an existing 1
        bool emailSeen;   // true for a stored 1
    };
    const Case cases[] = {
        {"missing", std::nullopt, false, false},
        {"one", 1, true, true},
        {"two", 2, false, false},
        {"zero", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the "missing" case really missing, and clears the value left by the case before.
        Store().DeleteAll();
        if (c.stored) {
            Store().SetInt(PlayerPrefsKeys::IsPopupNewUserTutorialShown, *c.stored);
            Store().SetInt(PlayerPrefsKeys::HasSeenEnterEmail, *c.stored);
        }
        // The value 2 reads as false through both accessors, so neither treats every non-zero
        // number as true.
        EXPECT_EQ(PlayerPrefsData::IsPopupNewUserTutorialShown(), c.popupShown);
        EXPECT_EQ(PlayerPrefsData::HasSeenEnterEmail(), c.emailSeen);
    }
    EXPECT_EQ(PlayerPrefsData::EmailAddress(), "");
}

TEST_F(PlayerPrefsTest, FlushingSettersReachTheDisk) {
    PlayerPrefsData::SetIsPopupNewUserTutorialShown(true);
    PlayerPrefsData::SetIsTutorialVideoShown(true);  // left to the next save
    Reopen();
    EXPECT_TRUE(PlayerPrefsData::IsPopupNewUserTutorialShown());
    // The second setter did not flush and the first had already done so before it ran, so the
    // reopened store has no value and the flag reads false.
    EXPECT_FALSE(PlayerPrefsData::IsTutorialVideoShown());
}

TEST_F(PlayerPrefsTest, LastMatchRoundTripAndNull) {
    NakamaManager::MatchData match{true, "m-1", "label", PlayerID::Player_Three};
    PlayerPrefsData::SetLastMatchData(match);
    Reopen();
    auto read = PlayerPrefsData::LastMatchData();
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->matchAuthoritative);
    EXPECT_EQ(read->matchId, "m-1");
    EXPECT_EQ(read->matchLabel, "label");
    EXPECT_EQ(read->playerID, PlayerID::Player_Three);

    PlayerPrefsData::SetLastMatchData(std::nullopt);
    // Clearing the match stores the JSON text null and leaves the key in place, so the reader has
    // to accept that text as no match.
    EXPECT_EQ(Store().GetString(PlayerPrefsKeys::LastMatchData), "null");
    EXPECT_FALSE(PlayerPrefsData::LastMatchData().has_value());
}

TEST_F(PlayerPrefsTest, StoredMatchTextsThatReadAsNone) {
    struct Case {
        const char* name;
        std::string stored;
        bool logged;
    };
    // Only text that fails to parse is logged. The array is valid JSON of the wrong shape, so it
    // gives no match and no message.
    const Case cases[] = {
        {"empty", "", false},
        {"null", "null", false},
        {"not json", "{\"matchId\": ", true},
        {"not an object", "[1,2]", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Store().SetString(PlayerPrefsKeys::LastMatchData, c.stored);
        // Created anew in each pass and after the write, so it holds only what this read logs.
        ConsoleCapture capture;
        EXPECT_FALSE(PlayerPrefsData::LastMatchData().has_value());
        EXPECT_EQ(capture.Contains("K_LastMatchData"), c.logged);
    }
}

TEST_F(PlayerPrefsTest, MatchMembersMatchWithoutRegardToCase) {
    // Written raw to control the spelling of the names. The number 2 reads as Player_Two, and the
    // two members left out do not stop the match from being read.
    Store().SetString(PlayerPrefsKeys::LastMatchData, R"({"MATCHID":"x","playerid":2})");
    const auto read = PlayerPrefsData::LastMatchData();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->matchId, "x");
    EXPECT_EQ(read->playerID, PlayerID::Player_Two);
}

TEST_F(PlayerPrefsTest, SessionIsSealedInTheProtectedStore) {
    PlayerPrefsData::SetNakamaSession(NakamaManager::Session{"secret-auth-token", "secret-refresh"});
    Reopen();
    const auto session = PlayerPrefsData::NakamaSession();
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->authToken, "secret-auth-token");
    // The session must be absent from the plain settings, even though the accessor sits beside the
    // plain ones.
    EXPECT_FALSE(Store().HasKey(PlayerPrefsKeys::NakamaSession));
    // Nothing on the disk carries the token in clear.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Reads the whole file as raw bytes, so the search also covers files that are not text.
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("secret-auth-token"), std::string::npos) << entry.path();
    }
}

TEST_F(PlayerPrefsTest, DictionaryAddNeverOverwritesAndUpdateDoes) {
    PlayerPrefsDictionary<Note> notes("_notes_");
    notes.Add("a", {"first", 1});
    notes.Add("a", {"second", 2});
    // The second Add changes neither the copy in memory nor the stored one, which the fresh
    // dictionary below confirms.
    EXPECT_EQ(notes.Find("a")->text, "first");
    PlayerPrefsDictionary<Note> reread("_notes_");
    EXPECT_EQ(reread.Find("a")->text, "first");

    notes.Update("a", {"third", 3});
    PlayerPrefsDictionary<Note> afterUpdate("_notes_");
    EXPECT_EQ(afterUpdate.Find("a")->text, "third");
}

TEST_F(PlayerPrefsTest, DictionaryAddReloadsAndDropsUnsavedChanges) {
    PlayerPrefsDictionary<Note> notes("_notes_");
    notes.Add("a", {"stored", 1});
    // Changes only the copy in memory, since the index operator hands out a reference and nothing
    // is saved.
    notes["a"].text = "changed in memory";
    // Add loads the stored entries again before it inserts, so the edit above is lost while "a"
    // itself stays, ahead of "b".
    notes.Add("b", {"other", 2});
    EXPECT_EQ(notes.Find("a")->text, "stored");
    EXPECT_EQ(notes.Keys(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PlayerPrefsTest, DictionaryRemoveLogsOnlyWhatItRemoved) {
    PlayerPrefsDictionary<Note> notes("_notes_");
    notes.Add("a", {"x", 1});
    ConsoleCapture capture;
    EXPECT_FALSE(notes.Remove("zzz"));
    EXPECT_FALSE(capture.Contains("Removed:"));
    EXPECT_TRUE(notes.Remove("a"));
    EXPECT_TRUE(capture.Contains("[Log] :: Removed: a"));
    PlayerPrefsDictionary<Note> reread("_notes_");
    // Remove has already saved, as a new dictionary over the same key finds nothing.
    EXPECT_EQ(reread.Count(), 0u);
}

TEST_F(PlayerPrefsTest, DictionaryOverNothingWritesNothing) {
    PlayerPrefsDictionary<Note> notes("_notes_");
    EXPECT_EQ(notes.Count(), 0u);
    // Loading from a missing key must not create it, not even with an empty object.
    EXPECT_FALSE(Store().HasKey("_notes_"));
}

TEST_F(PlayerPrefsTest, DamagedDictionaryStartsEmptyAndKeepsGoodEntries) {
    struct Case {
        const char* name;
        std::string stored;
        std::vector<std::string> keys;
    };
    // Text that does not parse and JSON that is not an object both give an empty dictionary. In
    // the last case "a" converts and stays, while "b" holds a bare number and is dropped alone.
    const Case cases[] = {
        {"not json", "{oops", {}},
        {"an array", "[]", {}},
        {"one bad entry", R"({"a":{"text":"t","count":1},"b":5})", {"a"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the dictionary is built, because the constructor does the loading and
        // the logging checked below.
        Store().SetString("_notes_", c.stored);
        ConsoleCapture capture;
        PlayerPrefsDictionary<Note> notes("_notes_");
        EXPECT_EQ(notes.Keys(), c.keys);
        EXPECT_TRUE(capture.Contains("_notes_"));
    }
}

}  // namespace
