/*
 * Requests pictures and data through an AssetLoader over a temporary asset folder and inspects the
 * cache entries it leaves in spriteList. A getter forms a key, and the loader either serves the
 * entry it has or goes to the catalogue and records the outcome, failures included. Tests
 * therefore add files before or between requests and look at entry names, counts and handles. Data
 * assets and cosmetics follow other rules: data is loaded afresh each time, and cosmetics come
 * back as tasks.
 */
#include "framework/assets/AssetLoader.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "tests/framework/TestAssets.h"

namespace {

class AssetLoaderTest : public ::testing::Test {
protected:
    // Counts instead of looking up, so that a duplicate entry for a key shows as 2.
    size_t EntriesNamed(const std::string& key) const {
        return static_cast<size_t>(std::count_if(loader.spriteList.begin(), loader.spriteList.end(),
                                                 [&](const auto& e) { return e.Name == key; }));
    }

    TestAssetFolder assets;
    // Needs the folder's root, so it must stay declared after assets.
    AssetCatalogue catalogue{assets.root};
    AssetLoader loader;
};

TEST_F(AssetLoaderTest, CoinIsLoadedOnceAndSharedByItsGetters) {
    assets.AddSprite("Coin");
    const auto first = loader.GetCoin();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader.GetCoin(), first);
    // The shop icon for coins forms the same key as GetCoin, so it finds the existing entry and
    // the list stays at one.
    EXPECT_EQ(loader.GetShopIconSprite(ShopCurrencyTypeEnum::Coin), first);
    EXPECT_EQ(loader.spriteList.size(), 1u);
}

TEST_F(AssetLoaderTest, FailedKeyKeepsOneEmptyEntryAndIsTriedAgain) {
    ConsoleCapture capture;
    EXPECT_EQ(loader.GetCRC(), nullptr);
    EXPECT_EQ(EntriesNamed("CRC"), 1u);
    // The retry must reuse or replace the empty entry, not add another, or repeated requests for a
    // missing picture would make the list grow.
    EXPECT_EQ(loader.GetCRC(), nullptr);
    EXPECT_EQ(EntriesNamed("CRC"), 1u);
    assets.AddSprite("CRC");  // the next request goes back to the catalogue
    EXPECT_NE(loader.GetCRC(), nullptr);
    EXPECT_EQ(EntriesNamed("CRC"), 1u);
}

TEST_F(AssetLoaderTest, KeysFormedFromEnumerationsAndRecords) {
    struct Case {
        const char* name;
        std::function<void(AssetLoader&)> get;
        std::string key;
    };
    // The getters' results are thrown away because the key is what matters; it is recorded even
    // when no such picture exists. A value without a member falls back to its number, as 40 does,
    // and an arena that is not recognised gets the picture for two players.
    const Case cases[] = {
        {"star", [](AssetLoader& l) { (void)l.GetStarBadgeSprite(StarTypeEnum::Star_3); }, "Star_3"},
        {"pack icon", [](AssetLoader& l) { (void)l.GetShopIconSprite(ShopCurrencyTypeEnum::Gem_04); }, "Gem_04"},
        {"presence", [](AssetLoader& l) { (void)l.GetFriendStatusSprite_UiIcon(FriendStatus::Menu); }, "Menu_UI_Icon"},
        {"group picture", [](AssetLoader& l) { (void)l.GetGroupAvatar(GroupAvatarEnum::Tractor); }, "Group_Avatar_Tractor"},
        {"no picture chosen", [](AssetLoader& l) { (void)l.GetGroupAvatar(GroupAvatarEnum::MAX_PLUS_ONE); },
         "Group_Avatar_MAX_PLUS_ONE"},
        {"outside the enumeration", [](AssetLoader& l) { (void)l.GetGroupAvatar(static_cast<GroupAvatarEnum>(40)); },
         "Group_Avatar_40"},
        {"two players", [](AssetLoader& l) { (void)l.GetArenaTypeIconSprite({"2_8_0"}); }, "ArenaType_NormalTwo"},
        {"four players", [](AssetLoader& l) { (void)l.GetArenaTypeIconSprite({"4_8_0"}); }, "ArenaType_NormalFour"},
        {"teams", [](AssetLoader& l) { (void)l.GetArenaTypeIconSprite({"4_8_2"}); }, "ArenaType_TeamFour"},
        {"unknown arena", [](AssetLoader& l) { (void)l.GetArenaTypeIconSprite({"2_8_2"}); }, "ArenaType_NormalTwo"},
    };
    ConsoleCapture capture;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied so that entry 0 belongs to the current case.
        loader.spriteList.clear();
        c.get(loader);
        ASSERT_EQ(loader.spriteList.size(), 1u);
        EXPECT_EQ(loader.spriteList[0].Name, c.key);
    }
    EXPECT_TRUE(capture.Contains("[Log] :: GetArenaTypeIconSprite ArenaType_NormalTwo"));
    // The board size appears twice in the key: 8 gives "8x8".
    EXPECT_EQ(AssetLoader::PemtarPresenterConfigKey(8), "PemtarPresenterConfigScriptableObject_8x8");
}

TEST_F(AssetLoaderTest, RandomGroupAvatarHandsBackWhatItLoaded) {
    for (int i = 0; i < 50; ++i) {
        // The start value lies outside the range drawn from, so a call that did not write its
        // choice back would fail the name check below.
        auto avatar = GroupAvatarEnum::MAX_PLUS_ONE;
        (void)loader.GetRandomGroupAvatar(avatar);
        EXPECT_GE(static_cast<int>(avatar), 0);
        EXPECT_LE(static_cast<int>(avatar), static_cast<int>(GroupAvatarEnum::Tractor));
        // The same avatar may be drawn again, so the entry just requested has to be the last one
        // even on a repeat.
        EXPECT_EQ(loader.spriteList.back().Name, "Group_Avatar_" + MemberName(avatar));
    }
}

TEST_F(AssetLoaderTest, KeysDifferingInCaseAreDifferentKeys) {
    assets.AddSprite("Gem");
    EXPECT_NE(loader.GetSprite("Gem"), nullptr);
    // The failed lookup leaves an empty entry of its own, which makes two in the list.
    EXPECT_EQ(loader.GetSprite("gem"), nullptr);
    EXPECT_EQ(loader.spriteList.size(), 2u);
}

TEST_F(AssetLoaderTest, ReleaseGivesBackHandlesAndKeepsEntries) {
    assets.AddSprite("Coin");
    // This pointer is held across the release and keeps the sprite alive, which the last check
    // relies on.
    const auto coin = loader.GetCoin();
    loader.OnPanelPirnGame_Close();
    ASSERT_EQ(loader.spriteList.size(), 1u);
    // The entry survives with its name and loaded mark; the handle alone is given up.
    EXPECT_FALSE(loader.spriteList[0].OperationHandle.IsValid());
    EXPECT_EQ(loader.spriteList[0].ToString("Sprite"),
              "[ IsLoaded : True, Name : Coin, Tobject : Sprite, OperationHandle Valid : False ]");
    EXPECT_EQ(loader.GetCoin(), coin);  // still alive: served from the cache
}

struct Layout {
    int boxes = 0;
};
// The JSON library finds this function by its argument's type, so it must stay in the same
// namespace as Layout. A missing "boxes" key throws.
void from_json(const nlohmann::json& j, Layout& l) { l.boxes = j.at("boxes").get<int>(); }

TEST_F(AssetLoaderTest, DataAssetsLoadAnewEachTime) {
    assets.AddData("PemtarPresenterConfigScriptableObject_8x8", R"({"boxes": 8})");
    auto first = loader.GetPemtarPresenterConfigScriptableObject<Layout>(8);
    auto second = loader.GetPemtarPresenterConfigScriptableObject<Layout>(8);
    ASSERT_NE(first.asset, nullptr);
    EXPECT_EQ(first.asset->boxes, 8);
    // Two requests give two separate objects, each with its own valid handle, unlike sprites,
    // which are shared through the cache.
    EXPECT_NE(first.asset, second.asset);
    EXPECT_TRUE(first.handle.IsValid());
    EXPECT_TRUE(second.handle.IsValid());
}

TEST_F(AssetLoaderTest, CosmeticLoadsGiveEmptyForMissingNames) {
    MainLoop loop{std::make_unique<VirtualClock>()};
    ConsoleCapture capture;
    // The blocking form is already complete on return and reports a missing name by an empty
    // result without an error message. That check has to come before the asynchronous load, whose
    // message would land in the same capture.
    auto blocking = loader.LoadCosmeticScriptableObject<FrameCosmeticScriptableObject>("nope");
    ASSERT_TRUE(blocking.IsCompleted());
    EXPECT_EQ(blocking.GetResult(), nullptr);
    EXPECT_FALSE(capture.Contains("Failed to load asset at address"));

    auto waiting = loader.LoadCosmeticScriptableObjectAsync<FrameCosmeticScriptableObject>("nope");
    EXPECT_FALSE(waiting.IsCompleted());
    // The asynchronous form finishes during a frame, so one has to run before its result can be
    // read.
    loop.RunFrame();
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_EQ(waiting.GetResult(), nullptr);
    EXPECT_TRUE(capture.Contains("[Error] :: Failed to load asset at address: nope"));
}

}  // namespace
