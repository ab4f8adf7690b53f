/*
 * Checks a store that seals string values with a key from protected.key before they go into
 * protected.json. The values file is an ordinary StoredSettings file with the sealed bytes as hex
 * text, so the tests open it that way to read, change or swap sealed values without going through
 * the store. Values set in memory reach the disk with Save, and opening a new instance plays the
 * part of a restart. A changed value or a lost key has to end as a missing value with a log line,
 * not as wrong contents.
 */
#include "engine/storage/ProtectedStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "engine/Console.h"
#include "engine/storage/Hex.h"
#include "tests/engine/storage/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// The tests look for "secret-token" in the files and "secret" in the console; both occur in this
// text, so a leak of it would be found.
constexpr const char* kSession = R"({"authToken":"eyJhbGciOi.secret-token","refreshToken":"refresh-secret"})";

struct ProtectedFixture : ::testing::Test {
    fs::path Values() const { return folder / "protected.json"; }
    fs::path Key() const { return folder / "protected.key"; }
    // Builds a new instance on the same two paths, so it knows only what is on disk and nothing
    // that another instance has not saved.
    std::unique_ptr<ProtectedStore> Open() const { return std::make_unique<ProtectedStore>(Values(), Key()); }

    // The sealed bytes of `name` as they stand in the values file.
    std::string SealedBytes(const std::string& name) const {
        // Text that does not decode gives an empty string instead of an error, so a test that
        // needs real bytes has to check the size first.
        return detail::HexDecode(StoredSettings(Values()).GetString(name)).value_or("");
    }
    void WriteSealed(const std::string& name, const std::string& bytes) const {
        // Loads the whole file and changes one entry, so the other sealed values are written back
        // as they were.
        StoredSettings raw(Values());
        raw.SetString(name, detail::HexEncode(bytes));
        // A failed ASSERT in a helper leaves only the helper; the calling test would run on.
        ASSERT_TRUE(raw.Save());
    }

    TempFolder folder;
};

TEST_F(ProtectedFixture, RoundTripsAcrossInstancesAndNeverStoresTheClearText) {
    {
        auto store = Open();
        store->SetString("K_NakamaSession", kSession);
        // An empty value must stay distinct from a missing one: after reopening, HasKey is true
        // and the read gives "" instead of the default.
        store->SetString("empty", "");
        EXPECT_EQ(store->GetString("K_NakamaSession"), kSession);
        ASSERT_TRUE(store->Save());
    }
    auto reopened = Open();
    EXPECT_EQ(reopened->GetString("K_NakamaSession"), kSession);
    EXPECT_TRUE(reopened->HasKey("empty"));
    EXPECT_EQ(reopened->GetString("empty", "default"), "");
    EXPECT_EQ(reopened->GetString("missing", "default"), "default");

    for (const auto& name : folder.Names()) {
        const std::string bytes = ReadAll(folder / name);
        EXPECT_EQ(bytes.find("secret-token"), std::string::npos) << name;
        // Values are kept as hex, so text written without sealing would show up in this form and
        // slip past the plain search above.
        EXPECT_EQ(bytes.find(detail::HexEncode("secret-token")), std::string::npos) << name;
    }
}

TEST_F(ProtectedFixture, ADamagedFileKeepsTheSessionFromTheSaveBefore) {
    {
        auto store = Open();
        store->SetString("K_NakamaSession", kSession);
        ASSERT_TRUE(store->Save());
        // The session is part of both saves, so it can be recovered whichever of the two the
        // backup holds.
        store->SetString("other", "value");
        ASSERT_TRUE(store->Save());
    }
    WriteAll(Values(), "{\"format\":1,\"entr");
    ConsoleCapture console;
    EXPECT_EQ(Open()->GetString("K_NakamaSession"), kSession);
    EXPECT_TRUE(console.Contains("Protected store: could not read")) << "the message names its store";
    EXPECT_FALSE(console.Contains("Stored settings"));
}

TEST_F(ProtectedFixture, TheKeyFileIsOwnerOnlyAndLooseModesAreTightened) {
    { (void)Open(); }
    struct stat info {};
    ASSERT_EQ(::stat(Key().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);

    ::chmod(Key().c_str(), 0644);
    ConsoleCapture console;
    { (void)Open(); }
    ASSERT_EQ(::stat(Key().c_str(), &info), 0);
    // Opening the store is enough to bring 0644 back to 0600; no Save is involved.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(console.Contains("readable by its owner only"));
}

TEST_F(ProtectedFixture, TheSameValueSealsDifferentlyEachTime) {
    auto store = Open();
    store->SetString("a", kSession);
    store->SetString("b", kSession);
    ASSERT_TRUE(store->Save());
    // Sealed bytes start with one version byte and then a 12-byte nonce, so substr(1, 12) below
    // picks out the nonce.
    const std::string a = SealedBytes("a");
    const std::string b = SealedBytes("b");
    ASSERT_EQ(a.size(), b.size());
    // A repeated nonce under one key would give away both values.
    EXPECT_NE(a.substr(1, 12), b.substr(1, 12));
    EXPECT_NE(a, b);
}

TEST_F(ProtectedFixture, AChangedValueReadsAsMissingWithALogLine) {
    {
        auto store = Open();
        store->SetString("K_NakamaSession", kSession);
        store->SetString("other", "other value");
        ASSERT_TRUE(store->Save());
    }
    const std::string original = SealedBytes("K_NakamaSession");
    // The rows below touch bytes 0, 5, 20 and the last one, and cut to 10 bytes. A length above 30
    // makes sure that those positions exist and that the cut removes something.
    ASSERT_GT(original.size(), 30u);
    struct Case {
        const char* name;
        std::function<std::string(std::string)> change;
        bool asHexText = false;
    };
    // Returns a change for one position. The bytes are passed by value, so `original` stays whole
    // for the rows after it.
    const auto flip = [](std::size_t at) {
        return [at](std::string bytes) {
            // Only the lowest bit is turned over, for example 0x41 to 0x40, as even the smallest
            // change has to be noticed.
            bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
            return bytes;
        };
    };
    // Byte 5 lies in the nonce, 20 in the ciphertext and the last in the tag. The row moved from
    // another name uses intact bytes sealed with the same key, so it can be refused only if the
    // seal is tied to the name as well.
    const std::vector<Case> cases = {
        {"version byte", flip(0)},
        {"nonce", flip(5)},
        {"ciphertext", flip(20)},
        {"tag", flip(original.size() - 1)},
        {"cut short", [](std::string bytes) { return bytes.substr(0, bytes.size() - 1); }},
        {"only a header", [](std::string bytes) { return bytes.substr(0, 10); }},
        {"empty", [](std::string) { return std::string(); }},
        {"moved from another name", [this](std::string) { return SealedBytes("other"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before Open, so the new store meets the changed bytes; starting from `original`
        // keeps the damage of one row out of the next.
        WriteSealed("K_NakamaSession", c.change(original));
        ConsoleCapture console;
        auto store = Open();
        EXPECT_EQ(store->GetString("K_NakamaSession", "none"), "none");
        EXPECT_FALSE(store->HasKey("K_NakamaSession"));
        EXPECT_TRUE(console.Contains("\"K_NakamaSession\" could not be opened"));
        // The log names the key of the value but must show nothing of its contents.
        EXPECT_FALSE(console.Contains("secret"));
        EXPECT_EQ(store->GetString("other"), "other value");
    }

    // Text that is not even hex takes the same path.
    StoredSettings raw(Values());
    // Stored without HexEncode, so the failure comes while decoding, before there are any sealed
    // bytes to open.
    raw.SetString("K_NakamaSession", "not hex at all");
    ASSERT_TRUE(raw.Save());
    ConsoleCapture console;
    EXPECT_EQ(Open()->GetString("K_NakamaSession"), "");
    EXPECT_TRUE(console.Contains("could not be opened"));
}

TEST_F(ProtectedFixture, ADamagedKeyIsReplacedAndOldValuesReadAsMissing) {
    {
        auto store = Open();
        store->SetString("K_NakamaSession", kSession);
        ASSERT_TRUE(store->Save());
    }
    WriteAll(Key(), "short");
    ConsoleCapture console;
    auto store = Open();
    EXPECT_TRUE(console.Contains("key"));
    EXPECT_TRUE(console.Contains("damaged"));
    // The values file is untouched, but its contents were sealed with the key that is now lost, so
    // the default comes back.
    EXPECT_EQ(store->GetString("K_NakamaSession"), "");
    EXPECT_EQ(fs::file_size(Key()), 32u);

    store->SetString("K_NakamaSession", "fresh");
    ASSERT_TRUE(store->Save());
    // A second instance can open this only if the replacement key was written to disk and not just
    // held in memory.
    EXPECT_EQ(Open()->GetString("K_NakamaSession"), "fresh");
}

TEST_F(ProtectedFixture, ADifferentInstallationsKeyCannotOpenTheValues) {
    {
        auto store = Open();
        store->SetString("K_NakamaSession", kSession);
        ASSERT_TRUE(store->Save());
    }
    // Open makes another key when none is there, which gives the same situation as a values file
    // copied without its key.
    fs::remove(Key());
    ConsoleCapture console;
    EXPECT_EQ(Open()->GetString("K_NakamaSession"), "");
    EXPECT_TRUE(console.Contains("could not be opened"));
}

TEST_F(ProtectedFixture, WithoutALastingKeyValuesAreStillSealed) {
    // A plain file where the key's folder should be: no key can be kept.
    WriteAll(folder / "blocked", "x");
    ConsoleCapture console;
    // Only the key's path is blocked. The values file can still be written, sealed with a key that
    // lives as long as this run.
    ProtectedStore store(Values(), folder / "blocked" / "protected.key");
    EXPECT_TRUE(console.Contains("this run only"));
    store.SetString("K_NakamaSession", kSession);
    EXPECT_EQ(store.GetString("K_NakamaSession"), kSession);
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadAll(Values()).find("secret-token"), std::string::npos);
}

TEST_F(ProtectedFixture, DeletesReachTheFile) {
    auto store = Open();
    store->SetString("a", "1");
    store->SetString("b", "2");
    ASSERT_TRUE(store->Save());
    store->DeleteKey("a");
    ASSERT_TRUE(store->Save());
    // A fresh instance looks at the saved file; asking `store` itself would only show its memory.
    EXPECT_FALSE(Open()->HasKey("a"));
    EXPECT_EQ(Open()->GetString("b"), "2");
    store->DeleteAll();
    ASSERT_TRUE(store->Save());
    EXPECT_FALSE(Open()->HasKey("b"));
}

TEST(SharedProtectedStoreTest, KeepsItsFilesInTheDataFolder) {
    TempFolder folder;
    ScopedEnvironment dataDir("PEMTAR_DATA_DIR", folder.Path().string());
    // Drops an instance that an earlier test may have left, which would still use the folder it
    // was made for.
    ProtectedStore::ResetShared();
    ProtectedStore::Shared().SetString("K_NakamaSession", kSession);
    ASSERT_TRUE(ProtectedStore::Shared().Save());
    // Without this the next read would be answered from memory and prove nothing about the files.
    ProtectedStore::ResetShared();
    EXPECT_EQ(ProtectedStore::Shared().GetString("K_NakamaSession"), kSession);
    EXPECT_TRUE(fs::exists(folder / "protected.key"));
    EXPECT_EQ(ProtectedStore::Shared().File(), folder / "protected.json");
    ProtectedStore::ResetShared();
}

}  // namespace
