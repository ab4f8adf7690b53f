// The result screen after a two-seat win, a four-seat team loss, a draw and a level-up; and a
// four-seat win against the test server, the other rows showing a friend, a pending request and
// the add button, with a cosmetic among the rewards.
#include "app/NakamaGameServer.h"
#include "engine/ui/Button.h"
#include "framework/core/IGameServer.h"
#include "match/MatchResultItem.h"
#include "social/FriendStatusPresenter.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/result/MatchResultWorld.h"
#include "tests/social/FriendshipWorld.h"

namespace {
using namespace result_fixture;
using R = PlayerRank;
}  // namespace

// Opens the match result screen through OpenResult with a fixed outcome, then steps time so the
// picture, taken after the body ends, shows the chosen moment. The first four cases use ready-made
// seats and differ in arena, finish state, rank groups and the numbers passed last. The friendship
// case builds its own server, inventory and seats, and waits for the friend widgets before it
// steps.
PEMTAR_GALLERY_CASE(Panel_MatchResult_TwoSeatWin) {
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Winner, TwoSeats(),
               {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}}, R::Rank1);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_TeamLoss) {
    // Both members of a pair share one rank, so four seats need only two groups. The last argument
    // is the rank of the group that holds self-id, here Looser.
    OpenResult(driver, Arena("4_8_2", 4), GameFinishState::Looser, FourSeats(),
               {{R::Rank1, {"arash", "kian"}}, {R::Looser, {"self-id", "neda"}}}, R::Looser);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_Draw) {
    // A draw puts both ids under Rank1 and leaves no Looser group.
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Tie, TwoSeats(), {{R::Rank1, {"self-id", "sara"}}},
               R::Rank1);
    driver.Step(5);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_LevelUp) {
    OpenResult(driver, Arena("2_8_0", 2), GameFinishState::Winner, TwoSeats(),
               {{R::Rank1, {"self-id"}}, {R::Looser, {"sara"}}}, R::Rank1, 7, 6);
    // Stepping 1.2 where the other cases step 5 catches the screen at an earlier moment.
    driver.Step(1.2);
}

PEMTAR_GALLERY_CASE(Panel_MatchResult_FriendshipAndCosmetic) {
    FriendshipServer friends;
    friends.Register();
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    driver.RegisterAssetServices();
    const std::string friendId = friends.Player("friend"), askedId = friends.Player("asked"),
                      strangerId = friends.Player("stranger");
    // The two numbers are Nakama friendship states, one for each side: 0 and 0 is a mutual
    // friendship, while 1 and 2 below are a request sent by me and received by the other. The
    // stranger gets no edge, which leaves the add button.
    friends.server.World().SetFriends(friends.me, friendId, 0, 0);
    friends.server.World().SetFriends(friends.me, askedId, 1, 2);
    auto avatar = std::make_shared<InventoryItem>();
    avatar->ItemName = "cosmetic_avatar_opponent_boy";
    avatar->ItemType = InventoryItemType::Avatar;
    // The item is stored under the same name that the arena's reward carries below; the name is
    // the only link between the two.
    friends.nakama->inventoryItemDictionary.Set(avatar->ItemName, avatar);
    ArenaItem arena = Arena("4_8_0", 4);
    arena.virtualCurrencyWinnerFirst.emplace_back(CurrencyType::Avatar, avatar->ItemName, 1);
    const std::string& me = friends.me;
    std::map<PlayerID, AvatarData> seats{{PlayerID::Player_One, Seat(PlayerID::Player_One, me, "من")},
                                         {PlayerID::Player_Two, Seat(PlayerID::Player_Two, friendId, "نیما", 9)},
                                         {PlayerID::Player_Three, Seat(PlayerID::Player_Three, askedId, "سارا", 4)},
                                         {PlayerID::Player_Four, Seat(PlayerID::Player_Four, strangerId, "کیان", 12)}};
    auto& screen = OpenResult(driver, arena, GameFinishState::Winner, seats,
                              {{R::Rank1, {me}}, {R::Rank2, {friendId}}, {R::Looser, {askedId, strangerId}}}, R::Rank1);
    // The cast gives null for a missing or different widget, and the row then counts as not shown.
    // Otherwise one active element of the three is enough.
    const auto shown = [&](size_t row) {
        auto* widget = dynamic_cast<FriendStatusPresenter*>(screen.playerItems[row]->friendUIStatus.Get());
        return widget && (widget->sendFriendRequestButton->GetGameObject().ActiveSelf() || widget->pendingIcon->ActiveSelf() ||
                          widget->friendIcon->ActiveSelf());
    };
    // The wait covers rows 1 to 3, the other players. Without it the fixed step could end before
    // their statuses arrive. A failed expectation does not end the case, so the steps still run.
    EXPECT_TRUE(RunUntil(driver, [&] { return shown(1) && shown(2) && shown(3); }));
    driver.Step(5);
}
