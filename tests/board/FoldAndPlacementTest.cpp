// The player bar's corners for each seat count and own seat, the names of the seats the phone
// plays for, and the fold animation on a seat.
#include <gtest/gtest.h>

#include <vector>

#include "board/FoldPathController.h"
#include "board/PlayerPlacement.h"
#include "board/SeatTemplates.h"
#include "support/BoardAudio.h"
#include "support/BoardViewWorld.h"

namespace {

using P = PlayerID;
using C = PlayerPlaceId;

// The corners are filled in the order down left, up left, up right, down right, starting with the
// own seat and wrapping after the last: own seat 3 of 4 gives 3, 4, 1, 2. With two seats the
// opponent goes to the opposite corner, up right.
TEST(PlayerPlacementTest, TheOwnSeatSitsBottomLeftAndTheOthersFollowClockwise) {
    struct Case {
        const char* name;
        std::optional<PlayerPlacement> placement;
        std::optional<PlayerPlacement> expected;
    };
    // Inputs that fit no layout give nullopt instead of a partial placement.
    const std::vector<Case> cases{
        {"offline, 4 seats", OfflinePlacement(4),
         PlayerPlacement{{C::DownLeft, P::Player_One}, {C::UpLeft, P::Player_Two}, {C::UpRight, P::Player_Three},
                         {C::DownRight, P::Player_Four}}},
        {"offline, 2 seats: bottom left and top right only", OfflinePlacement(2),
         PlayerPlacement{{C::DownLeft, P::Player_One}, {C::UpRight, P::Player_Two}}},
        {"online, own seat 3 of 4", OnlinePlacement(4, P::Player_Three),
         PlayerPlacement{{C::DownLeft, P::Player_Three}, {C::UpLeft, P::Player_Four}, {C::UpRight, P::Player_One},
                         {C::DownRight, P::Player_Two}}},
        {"online, own seat 2 of 2", OnlinePlacement(2, P::Player_Two),
         PlayerPlacement{{C::DownLeft, P::Player_Two}, {C::UpRight, P::Player_One}}},
        {"3 seats", OfflinePlacement(3), std::nullopt},
        {"own seat 3 of 2", OnlinePlacement(2, P::Player_Three), std::nullopt},
        {"no own seat", OnlinePlacement(4, P::Player_Unspecified), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.placement, c.expected);
    }
}

// With four seats a bot carries its seat's number, so Player_Two is bot two, but the only bot of a
// two-seat game is bot one. Local guests are numbered one below their seat, so Player_Four is
// player three.
TEST(PlayerPlacementTest, BotsAndGuestsAreNamedByTheirNumber) {
    EXPECT_EQ(OfflineSeatName(GamePlatform::OfflineBot, 2, P::Player_Two), "ربات یک");
    EXPECT_EQ(OfflineSeatName(GamePlatform::OfflineBot, 4, P::Player_Two), "ربات دو");
    EXPECT_EQ(OfflineSeatName(GamePlatform::OfflineBot, 4, P::Player_Four), "ربات چهار");
    EXPECT_EQ(OfflineSeatName(GamePlatform::OfflineLocal, 4, P::Player_Two), "بازیکن یک");
    EXPECT_EQ(OfflineSeatName(GamePlatform::OfflineLocal, 4, P::Player_Four), "بازیکن سه");
}

class FoldTest : public ::testing::Test {
protected:
    AssetCatalogue sounds{AssetCatalogue::DefaultRoot()};
    BoardViewWorld world;
    // Built from the two members above, so it must stay declared after them.
    BoardAudio audio{sounds, world.loop};
};

TEST_F(FoldTest, AFoldSoundsMovesShakesAndLeavesNoCopyASecondAfterItsFinish) {
    auto& seat = world.scene.CreateObject("Seat");
    auto& fold = seat.AddComponent<FoldPathController>();
    fold.foldAnimationPrefab = SeatTemplateKeys::FoldAnimation;
    int completed = 0;
    fold.DoPath([&] { ++completed; });
    EXPECT_EQ(audio.Plays("FOLD_MOVE"), 1) << "at once";
    ASSERT_TRUE(fold.instance);
    world.Step(0.3);
    EXPECT_EQ(audio.Plays("FOLD_SHAKE"), 0);
    // The shake event lies between 0.3 and 0.6 seconds into the animation.
    world.Step(0.3);
    EXPECT_EQ(audio.Plays("FOLD_SHAKE"), 1) << "at the shake event";
    // This brings the clock to 1.1 seconds with the completion still pending; the next step, to
    // 2.1, must cover both the finish event and its wait of a second.
    world.Step(0.5);
    EXPECT_EQ(completed, 0) << "the finish event waits a second";
    EXPECT_TRUE(fold.instance);
    world.Step(1);
    EXPECT_EQ(completed, 1);
    // The copy may go a frame later than the completion, so one more frame runs before the check.
    world.Frame();
    EXPECT_FALSE(fold.instance);
    EXPECT_EQ(seat.ChildCount(), 0u) << "no copy left behind";
}

TEST_F(FoldTest, ASecondFoldWhileOnePlaysKeepsOneCopyAndTheLastCompletion) {
    auto& seat = world.scene.CreateObject("Seat");
    auto& fold = seat.AddComponent<FoldPathController>();
    fold.foldAnimationPrefab = SeatTemplateKeys::FoldAnimation;
    std::vector<int> completed;
    fold.DoPath([&] { completed.push_back(1); });
    world.Step(0.5);
    // Half a second in, the first fold has not completed yet. Its callback is dropped for good,
    // neither called at the takeover nor later, and the three seconds below are long enough for
    // the second fold to end.
    fold.DoPath([&] { completed.push_back(2); });
    world.Step(3);
    EXPECT_EQ(completed, std::vector<int>{2});
    EXPECT_EQ(seat.ChildCount(), 0u);
}

}  // namespace
