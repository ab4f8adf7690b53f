// Every picture the asset loader can form a key for is shipped in assets/sprites, so no star,
// pack, presence, arena or group picture is ever left blank.
#include <gtest/gtest.h>

#include "engine/MainLoop.h"
#include "framework/assets/AssetLoader.h"

namespace {

TEST(AssetLoaderShippedPicturesTest, EveryKeyTheLoaderFormsHasItsPicture) {
    // DefaultRoot points at the real asset folder rather than a temporary one, so the result
    // depends on the files that are present there.
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    AssetLoader loader;
    struct Case {
        std::string name;
        std::shared_ptr<const Sprite> sprite;
    };
    std::vector<Case> cases;
    // The bound names the last member and includes it. A member added after it stays unchecked
    // until this bound moves, and the same holds for the two loops that follow.
    for (int i = 0; i <= static_cast<int>(StarTypeEnum::Star_4); ++i) {
        cases.push_back({"star " + std::to_string(i), loader.GetStarBadgeSprite(static_cast<StarTypeEnum>(i))});
    }
    for (int i = 0; i <= static_cast<int>(ShopCurrencyTypeEnum::XP); ++i) {
        cases.push_back({"shop icon " + std::to_string(i), loader.GetShopIconSprite(static_cast<ShopCurrencyTypeEnum>(i))});
    }
    for (int i = 0; i <= static_cast<int>(FriendStatus::Offline); ++i) {
        cases.push_back({"presence " + std::to_string(i), loader.GetFriendStatusSprite_UiIcon(static_cast<FriendStatus>(i))});
    }
    // Here the bound is a counter behind the last picture, so it is excluded: no picture is
    // expected for it.
    for (int i = 0; i < static_cast<int>(GroupAvatarEnum::MAX_PLUS_ONE); ++i) {
        cases.push_back({"group " + std::to_string(i), loader.GetGroupAvatar(static_cast<GroupAvatarEnum>(i))});
    }
    // One arena for each of the three pictures: two players, four players and teams of four.
    for (const char* arena : {"2_8_0", "4_8_0", "4_8_2"}) {
        cases.push_back({std::string("arena ") + arena, loader.GetArenaTypeIconSprite({arena})});
    }
    cases.push_back({"coin", loader.GetCoin()});
    cases.push_back({"gem", loader.GetGem()});
    cases.push_back({"experience", loader.GetXP()});
    cases.push_back({"tournament currency", loader.GetCRC()});
    // The sprites are gathered first and checked with EXPECT, so a single run names each missing
    // picture.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(c.sprite, nullptr);
    }
}

}  // namespace
