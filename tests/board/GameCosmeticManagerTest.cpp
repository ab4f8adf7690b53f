// Seat cosmetics: every seat of the match gets all five kinds, with the kind's first cosmetic
// (or a blank one) wherever its own is missing.
#include "board/GameCosmeticManager.h"

#include <gtest/gtest.h>

#include "support/BoardViewWorld.h"

namespace {

// Only the badge and the board can be named here. A name left empty is the usual case for these
// tests: Setup has to fill it from the kind's list.
AvatarData Seat(PlayerID seat, std::string badge = {}, std::string board = {}) {
    NakamaUserData profile;
    profile.Badge = std::move(badge);
    profile.Board = std::move(board);
    return AvatarData(profile, seat, 0, 3);
}

TEST(GameCosmeticManagerTest, ATwoSeatMatchHoldsBothSeatsAndAnEmptyNameWearsTheDefault) {
    BoardViewWorld world;
    GameCosmeticManager manager(world.loader);
    auto setup = manager.Setup({{PlayerID::Player_One, Seat(PlayerID::Player_One)},
                                {PlayerID::Player_Two, Seat(PlayerID::Player_Two, "cosmetic_badge_default")}},
                               2);
    // Setup has already completed when it returns, so the lookups below need no frames in between.
    ASSERT_TRUE(setup.IsCompletedSuccessfully());
    EXPECT_EQ(manager.PlayerNumber, 2);
    EXPECT_EQ(manager.BadgeCosmeticDataDictionary.size(), 2u);
    EXPECT_EQ(manager.AvatarCosmeticDataDictionary.size(), 2u);
    EXPECT_EQ(manager.FrameCosmeticDataDictionary.size(), 2u);
    EXPECT_EQ(manager.LineCosmeticDataDictionary.size(), 2u);
    EXPECT_EQ(manager.BoardCosmeticDataDictionary.size(), 2u);
    EXPECT_EQ(manager.GetBadgeCosmeticScriptableObject(PlayerID::Player_One)->FullNameEn(), "cosmetic_badge_default");
    EXPECT_NE(manager.GetLineCosmeticScriptableObject(PlayerID::Player_One)->GetHorizontalSprite(PlayerID::Player_One),
              nullptr);
    // The dictionaries hold just the seats of the match; the lookup of an outside seat below is
    // answered without such an entry.
    EXPECT_EQ(manager.BadgeCosmeticDataDictionary.count(PlayerID::Player_Three), 0u);
    // A seat outside the match reads as blank, never as an empty entry.
    EXPECT_NE(manager.GetBoardCosmeticScriptableObject(PlayerID::Player_Four), nullptr);
}

TEST(GameCosmeticManagerTest, AMissingAssetFallsBackToTheKindsFirstAndAnEmptyKindToABlank) {
    BoardViewWorld world;
    // Edits a copy, so the lists of the world's own loader stay whole.
    auto data = std::make_shared<CosmeticDataScriptableObject>(*world.loader->cosmeticData);
    data->boardCosmeticNameList = {"cosmetic_board_default", "cosmetic_board_gone"};  // listed, no asset
    data->frameCosmeticNameList.clear();                                             // nothing to fall back on
    GameCosmeticManager manager(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
    // One seat is handed over for a match of two, which is why the line dictionary at the end
    // holds a single entry: entries follow the seats given, not the player number.
    auto setup = manager.Setup({{PlayerID::Player_One, Seat(PlayerID::Player_One, "", "cosmetic_board_gone")}}, 2);
    ASSERT_TRUE(setup.IsCompletedSuccessfully()) << "a missing cosmetic does not end the set-up";

    auto board = manager.GetBoardCosmeticScriptableObject(PlayerID::Player_One);
    ASSERT_NE(board, nullptr);
    // The board that was asked for has no asset, so the seat wears the first one in the list, and
    // the log names the replacement.
    EXPECT_EQ(board->FullNameEn(), "Default board");
    EXPECT_TRUE(world.console.Contains("using \"cosmetic_board_default\""));

    auto frame = manager.GetFrameCosmeticScriptableObject(PlayerID::Player_One);
    // With no first frame to fall back on, the seat still gets an object, one whose sprite is
    // null. Callers can use the object without a null check but must allow for the missing sprite.
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSprite(), nullptr);
    EXPECT_TRUE(world.console.Contains("no frame to show for Player_One"));
    EXPECT_EQ(manager.LineCosmeticDataDictionary.size(), 1u) << "the kinds after the empty one still load";
}

}  // namespace
