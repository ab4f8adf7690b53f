/*
 * Checks how a cosmetic's name becomes a loaded asset. The loader picks a listed name, or the
 * first of its kind when the asked one is not listed, then reads the asset once and serves it from
 * memory afterwards. The fixture does this on a small build written to a test folder; a separate
 * test parses cosmetics straight from JSON to check names and per-seat pictures. The last test
 * runs the same loader over the game's own data and needs every listed name to load with its
 * pictures.
 */
#include "framework/cosmetics/CosmeticLoader.h"

#include <gtest/gtest.h>

#include "engine/Console.h"
#include "tests/framework/TestAssets.h"

namespace {

// The name is put into the JSON as it stands, so it must hold no quote or backslash.
std::string NamedAsset(const std::string& nameEn) { return R"({"nameEn": ")" + nameEn + R"("})"; }

// A build with three frames, two boards, one line, no badges, and a listed avatar whose asset
// is missing from the catalogue.
class CosmeticLoaderTest : public ::testing::Test {
protected:
    // The assets are written and the name lists filled before the loader is made from them.
    // `avatar_missing` is listed but gets no asset on purpose.
    CosmeticLoaderTest() {
        for (const char* name : {"frame_a", "frame_b", "frame_c", "board_a", "board_b", "line_a"}) {
            assets.AddData(name, NamedAsset(name));
        }
        auto data = std::make_shared<CosmeticDataScriptableObject>();
        data->frameCosmeticNameList = {"frame_a", "frame_b", "frame_c"};
        data->boardCosmeticNameList = {"board_a", "board_b"};
        data->lineCosmeticNameList = {"line_a"};
        data->avatarCosmeticNameList = {"avatar_missing"};
        loader = CosmeticLoader(std::make_shared<AssetLoader>(), data);
    }

    // Turns a load into comparable text, with "empty" standing for a null asset. It also checks
    // that the task is already complete, so every use of it tests that loads finish within the
    // call.
    template <typename T>
    static std::string NameOf(const Task<std::shared_ptr<const T>>& task) {
        EXPECT_TRUE(task.IsCompleted()) << "the load is complete when handed back";
        const auto& asset = task.GetResult();
        return asset ? asset->NameEn() : "empty";
    }

    TestAssetFolder assets;
    // Built from the folder's root, so it has to stay declared after `assets`.
    AssetCatalogue catalogue{assets.root};
    CosmeticLoader loader;
};

TEST_F(CosmeticLoaderTest, NamesOutsideTheBuildFallBackToTheFirstOfTheirKind) {
    struct Case {
        const char* name;
        std::string asked;
        std::string loaded;
    };
    // Names are matched exactly. "FRAME_B" and "frame_b " are not taken for frame_b but count as
    // absent, and so give frame_a, the first in the frame list.
    const Case cases[] = {
        {"third entry", "frame_c", "frame_c"},
        {"absent name", "frame_newer_than_build", "frame_a"},
        {"empty name", "", "frame_a"},
        {"other letter case", "FRAME_B", "frame_a"},
        {"trailing blank", "frame_b ", "frame_a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameOf(loader.GetFrameData(c.asked)), c.loaded);
    }
    EXPECT_EQ(NameOf(loader.GetBoardData("")), "board_a");
}

TEST_F(CosmeticLoaderTest, ACosmeticIsReadOnceAndServedFromMemoryAfter) {
    // Kept to the end of the test, so the object stays alive and an equal address later can only
    // mean the same object.
    const auto first = loader.GetFrameData("frame_b").GetResult();
    ASSERT_NE(first, nullptr);
    // Overwrites the asset after the first load; a second read would give the new name.
    assets.AddData("frame_b", NamedAsset("changed on disk"));
    const auto again = loader.GetFrameData("frame_b");
    EXPECT_EQ(NameOf(again), "frame_b") << "not read from disk again";
    EXPECT_EQ(again.GetResult().get(), first.get());
    // A name outside the build shares the entry of the one it falls back to, by either road.
    const auto fallback = loader.GetFrameData("frame_newer_than_build").GetResult();
    // The cache goes by the name that was settled on, not the one asked for, so the unknown frame
    // and frame_a end in one object.
    EXPECT_EQ(fallback.get(), loader.GetFrameData("frame_a").GetResult().get());
    EXPECT_EQ(loader.LoadAndInstantiateType(InventoryItemType::Frame, "frame_a").GetResult().get(), fallback.get());
}

TEST_F(CosmeticLoaderTest, InBuildTestIsExact) {
    EXPECT_TRUE(loader.IsFramePackIncludedInBuild("frame_b"));
    // Unlike loading, this question has no fallback: a name in other letter case is simply not in
    // the build. Each kind has its own list too, so a frame's name is no sticker pack.
    EXPECT_FALSE(loader.IsFramePackIncludedInBuild("Frame_B"));
    EXPECT_FALSE(loader.IsStickerPackIncludedInBuild("frame_b"));
    EXPECT_FALSE(CosmeticLoader().IsAvatarPackIncludedInBuild("x"));  // no build data at all
}

TEST_F(CosmeticLoaderTest, ListedNameWithoutAnAssetGivesEmptyWithoutFallback) {
    // The fallback is for names missing from the list. This one is listed, so the loader settles
    // on it and the missing asset gives null, not another avatar.
    EXPECT_EQ(NameOf(loader.GetAvatarData("avatar_missing")), "empty");
}

TEST_F(CosmeticLoaderTest, EmptyListGivesEmptyWithALogLine) {
    ConsoleCapture capture;
    // With no entry in the list there is no first one to fall back to, so the result is null and
    // the reason is logged.
    EXPECT_EQ(NameOf(loader.GetBadgeData("anything")), "empty");
    EXPECT_TRUE(capture.Contains("the build lists no badge"));
}

TEST_F(CosmeticLoaderTest, DispatchByKind) {
    ConsoleCapture capture;
    // line_a exists in this build, so the null comes from the kind None and not from the name.
    const auto none = loader.LoadAndInstantiateType(InventoryItemType::None, "line_a");
    ASSERT_TRUE(none.IsCompleted());
    EXPECT_EQ(none.GetResult(), nullptr);
    EXPECT_TRUE(capture.Lines().empty()) << "the catalogue was not asked";

    const auto line = loader.LoadAndInstantiateType(InventoryItemType::Line, "unknown");
    ASSERT_TRUE(line.IsCompleted());
    ASSERT_NE(line.GetResult(), nullptr);
    // The dispatching call returns the base type; the cast shows that the object behind it really
    // is a line cosmetic.
    EXPECT_NE(dynamic_cast<const LineCosmeticScriptableObject*>(line.GetResult().get()), nullptr);
    // The unknown name falls back to line_a both through the dispatch and through the line's own
    // method.
    EXPECT_EQ(line.GetResult()->NameEn(), NameOf(loader.GetLineData("unknown")));

    InventoryItem item;
    item.ItemType = InventoryItemType::Frame;
    item.ItemName = "frame_b";
    // The overload for an item takes both kind and name from it and gives the same result as
    // passing them one by one.
    EXPECT_EQ(loader.LoadAndInstantiateType(item).GetResult()->NameEn(), "frame_b");
    EXPECT_EQ(loader.LoadAndInstantiateType(static_cast<InventoryItemType>(9), "frame_b").GetResult(), nullptr);
}

TEST(CosmeticAssets, NamesAndPerSeatLists) {
    TestAssetFolder assets;
    assets.AddSprite("red");
    assets.AddSprite("green");
    AssetCatalogue catalogue{assets.root};

    // A null name and names left out altogether must both be read as empty text; nlohmann::json
    // would throw on converting null to a string directly.
    const auto unnamed = nlohmann::json::parse(R"({"nameEn": null})").get<BadgeCosmeticScriptableObject>();
    EXPECT_EQ(unnamed.NameEn(), "");
    EXPECT_EQ(unnamed.FullNameEn(), "");
    EXPECT_EQ(unnamed.NameFr(), "");
    EXPECT_EQ(unnamed.FullNameFr(), "");
    const auto empty1 = unnamed.GetSpriteList();
    const auto empty2 = unnamed.GetSpriteList();
    // A list that the data leaves out is given as four empty entries, so a caller can index it by
    // seat without looking at its size.
    EXPECT_EQ(empty1, std::vector<SpriteRef>(4));
    // Each call has to hand out its own storage, so that a change made to one filled-in list does
    // not turn up in the next.
    EXPECT_NE(empty1.data(), empty2.data());

    const auto one = nlohmann::json::parse(R"({"spriteList": ["red"]})").get<BadgeCosmeticScriptableObject>();
    // A list that is present keeps its own length and is not filled up to four. Player_One reads
    // entry 0, while Player_Two would be entry 1, past the end, and gets null.
    ASSERT_EQ(one.GetSpriteList().size(), 1u);
    EXPECT_EQ(one.GetSpriteByPlayerID(PlayerID::Player_One), one.spriteList[0]);
    EXPECT_EQ(one.GetSpriteByPlayerID(PlayerID::Player_Two), nullptr);         // past the list
    EXPECT_EQ(one.GetSpriteByPlayerID(PlayerID::Player_Unspecified), nullptr);  // no seat

    const auto line =
        nlohmann::json::parse(R"({"verticalSpriteList": ["red", "", "green", "red"]})").get<LineCosmeticScriptableObject>();
    // Player_Three reads entry 2, the green picture. This is an ASSERT because the next line
    // dereferences the result.
    ASSERT_NE(line.GetVerticalSprite(PlayerID::Player_Three), nullptr);
    EXPECT_EQ(line.GetVerticalSprite(PlayerID::Player_Three)->Name(), line.verticalSpriteList[2]->Name());
    EXPECT_EQ(line.GetVerticalSprite(PlayerID::Player_Two), nullptr);
    EXPECT_EQ(line.GetHorizontalSpriteList(), std::vector<SpriteRef>(4));
}

// Every picture a loaded cosmetic holds, in the order its data names them (a sticker pack names
// a template, no picture).
std::vector<SpriteRef> PicturesOf(const BaseCosmeticScriptableObject& asset) {
    // Tries the kinds one after another until a cast fits. Null pictures are kept in the result,
    // so the caller can report which one is missing. A kind without a branch here ends at the
    // empty list, and the build test then fails for it unless it is a sticker pack.
    if (const auto* a = dynamic_cast<const AvatarCosmeticScriptableObject*>(&asset)) return {a->avatarSprite};
    if (const auto* f = dynamic_cast<const FrameCosmeticScriptableObject*>(&asset)) return {f->frameSprite};
    if (const auto* b = dynamic_cast<const BannerCosmeticScriptableObject*>(&asset)) return {b->bannerSprite};
    if (const auto* l = dynamic_cast<const LogoCosmeticScriptableObject*>(&asset)) return {l->logoSprite};
    if (const auto* b = dynamic_cast<const BadgeCosmeticScriptableObject*>(&asset)) return b->spriteList;
    if (const auto* c = dynamic_cast<const ChatCosmeticScriptableObject*>(&asset)) return {c->chatTextSprite};
    if (const auto* l = dynamic_cast<const LineCosmeticScriptableObject*>(&asset)) {
        // A copy, as the asset is const and may be shared through the loader's memory; the
        // horizontal pictures go in behind the vertical ones.
        auto all = l->verticalSpriteList;
        all.insert(all.end(), l->horizontalSpriteList.begin(), l->horizontalSpriteList.end());
        return all;
    }
    if (const auto* b = dynamic_cast<const BoardCosmeticScriptableObject*>(&asset)) {
        return {b->gameBackgroundSprite, b->boardSprite, b->dotSprite};
    }
    return {};
}

// The build's own data: every listed name loads as its kind with all of its pictures, and the
// names other parts of the game rely on are there.
TEST(CosmeticBuildData, EveryListedCosmeticLoadsAsItsKind) {
    // The game's own data, not a test folder, so this test also fails when a listed asset or
    // picture is missing from the build.
    AssetCatalogue catalogue{AssetCatalogue::DefaultRoot()};
    auto data = catalogue.LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    ASSERT_NE(data, nullptr);
    CosmeticLoader loader(std::make_shared<AssetLoader>(), data);
    struct Kind {
        InventoryItemType type;
        // Bound by reference, so the table copies no list; `data` stays alive beside it for the
        // whole test.
        const std::vector<std::string>& names;
        // The first name matters because it is what the loader gives for any name the build does
        // not list.
        std::string requiredFirst;
    };
    const Kind kinds[] = {
        {InventoryItemType::Avatar, data->AvatarCosmeticNameList(), "cosmetic_avatar_default"},
        {InventoryItemType::Frame, data->FrameCosmeticNameList(), "cosmetic_frame_default"},
        {InventoryItemType::Banner, data->BannerrCosmeticNameList(), "cosmetic_banner_default"},
        {InventoryItemType::Logo, data->LogoCosmeticNameList(), "cosmetic_logo_default"},
        {InventoryItemType::Badge, data->BadgeCosmeticNameList(), "cosmetic_badge_default"},
        {InventoryItemType::Line, data->LineCosmeticNameList(), "cosmetic_line_default"},
        {InventoryItemType::Board, data->BoardCosmeticNameList(), "cosmetic_board_default"},
        {InventoryItemType::Sticker, data->StickerCosmeticNameList(), "cosmetic_sticker_default"},
        {InventoryItemType::Chat, data->ChatCosmeticNameList(), "cosmetic_chat_default"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(MemberName(kind.type));
        // An ASSERT, as front() on an empty vector is undefined.
        ASSERT_FALSE(kind.names.empty());
        EXPECT_EQ(kind.names.front(), kind.requiredFirst);
        for (const auto& name : kind.names) {
            SCOPED_TRACE(name);
            const auto asset = loader.LoadAndInstantiateType(kind.type, name).GetResult();
            // A listed name gets no fallback, so null here means that this very asset could not be
            // loaded.
            ASSERT_NE(asset, nullptr);
            EXPECT_FALSE(asset->NameFr().empty());
            EXPECT_FALSE(asset->FullNameFr().empty());
            const auto pictures = PicturesOf(*asset);
            // Checks both directions at once: a sticker pack must have no picture, and every other
            // kind must have at least one.
            EXPECT_EQ(pictures.empty(), kind.type == InventoryItemType::Sticker);
            for (size_t i = 0; i < pictures.size(); ++i) EXPECT_NE(pictures[i], nullptr) << "picture " << i;
        }
    }
    EXPECT_TRUE(loader.IsAvatarPackIncludedInBuild("cosmetic_avatar_opponent_boy"));
    // The board view tells the default badge apart by its English full name.
    EXPECT_EQ(loader.GetBadgeData("").GetResult()->FullNameEn(), "cosmetic_badge_default");
}

}  // namespace
