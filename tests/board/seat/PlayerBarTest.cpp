// Which seat sits in which corner, the seat records of games on the phone, and the turn change
// across the bar.
#include <gtest/gtest.h>

#include "framework/core/ClientCoordinator.h"
#include "tests/board/seat/SeatWorld.h"

namespace {

using C = PlayerPlaceId;
using P = PlayerID;

// The expected maps are compared as wholes, so a corner too many fails as surely as a missing one.
// With two players only the down-left and up-right corners are used, which puts the seats
// diagonally across the board.
TEST(PlayerBarTest, GamesOnThePhonePlaceTheOwnSeatBottomLeftAndNameTheOthers) {
    struct Case {
        const char* name;
        GamePlatform platform;
        int players;
        std::map<C, P> placement;
        // A corner that is absent here is expected to be switched off, not merely nameless.
        std::map<C, std::string> names;  // the name each shown corner draws
    };
    const std::vector<Case> cases{
        {"one bot",
         GamePlatform::OfflineBot,
         2,
         {{C::DownLeft, P::Player_One}, {C::UpRight, P::Player_Two}},
         {{C::DownLeft, "کاربر آفلاین"}, {C::UpRight, "ربات یک"}}},
        {"three bots",
         GamePlatform::OfflineBot,
         4,
         {{C::DownLeft, P::Player_One}, {C::UpLeft, P::Player_Two}, {C::UpRight, P::Player_Three}, {C::DownRight, P::Player_Four}},
         {{C::DownLeft, "کاربر آفلاین"}, {C::UpLeft, "ربات دو"}, {C::UpRight, "ربات سه"}, {C::DownRight, "ربات چهار"}}},
        {"four sharing the phone",
         GamePlatform::OfflineLocal,
         4,
         {{C::DownLeft, P::Player_One}, {C::UpLeft, P::Player_Two}, {C::UpRight, P::Player_Three}, {C::DownRight, P::Player_Four}},
         {{C::DownLeft, "کاربر آفلاین"}, {C::UpLeft, "بازیکن یک"}, {C::UpRight, "بازیکن دو"}, {C::DownRight, "بازیکن سه"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case keeps one case's seats and maps from reaching the next.
        SeatWorld fresh;
        fresh.bar->SetupOffline(c.platform, c.players);
        fresh.driver.Frames(2);
        EXPECT_EQ(fresh.bar->MapPlayerPlaceIdPlayerID, c.placement);
        // The loop number is cast to a corner and then used by Corner as an index, so the four
        // corners must keep the values 0 to 3 in the order of the bar's presenter list.
        for (int corner = 0; corner < 4; ++corner) {
            auto& view = fresh.Corner(static_cast<C>(corner));
            const auto named = c.names.find(static_cast<C>(corner));
            EXPECT_EQ(view.GetGameObject().ActiveSelf(), named != c.names.end()) << "corner " << corner;
            if (named != c.names.end()) {
                EXPECT_EQ(SeatWorld::NameOf(view), named->second) << "corner " << corner;
            }
        }
        // An ASSERT, because the loop below runs over this map and would check too little if
        // records were missing.
        ASSERT_EQ(fresh.bar->MapPlayerIDAvatarDataDictionary.size(), static_cast<size_t>(c.players));
        for (const auto& [seat, record] : fresh.bar->MapPlayerIDAvatarDataDictionary) {
            EXPECT_EQ(record.playerID, seat);
            EXPECT_EQ(record.score, 0);
            EXPECT_EQ(record.health, 3);
            // Seat one belongs to the phone's owner in both platforms, and a shared phone has no
            // bots, so only seats two and up of a bot game carry the opponent avatar.
            const bool bot = seat != P::Player_One && c.platform == GamePlatform::OfflineBot;
            EXPECT_EQ(record.nakamaUserData.AvatarName.value_or(""), bot ? "cosmetic_avatar_opponent_boy" : "");
        }
    }
}

TEST(PlayerBarTest, TheOwnSeatIsTheSignedInProfileWhileOnline) {
    SeatWorld world;
    // Only the client state differs from the one-bot case above: the platform is still OfflineBot,
    // yet the own seat now draws the name that SeatWorld::Self gives the signed-in profile.
    world.driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    world.bar->SetupOffline(GamePlatform::OfflineBot, 2);
    world.driver.Frames(2);
    EXPECT_EQ(SeatWorld::NameOf(world.View(P::Player_One)), "من");
}

TEST(PlayerBarTest, OnlineSeatsFollowTheOwnSeatClockwise) {
    struct Case {
        const char* name;
        int players;
        P self;
        std::map<C, P> placement;
    };
    // The own seat goes down-left and the following numbers fill up-left, up-right and down-right,
    // wrapping after the highest. For seat three of four that gives 3, then 4, then 1, then 2.
    // With two players the other seat goes up-right.
    const std::vector<Case> cases{
        {"seat three of four", 4, P::Player_Three,
         {{C::DownLeft, P::Player_Three}, {C::UpLeft, P::Player_Four}, {C::UpRight, P::Player_One}, {C::DownRight, P::Player_Two}}},
        {"seat two of two", 2, P::Player_Two, {{C::DownLeft, P::Player_Two}, {C::UpRight, P::Player_One}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeatWorld fresh;
        std::map<P, AvatarData> seats;
        for (int n = 1; n <= c.players; ++n) {
            const auto seat = static_cast<P>(n);
            // The id and the name both carry the seat number, so the label found in a corner tells
            // which seat was put there.
            seats[seat] = SeatWorld::Seat(seat, "id-" + std::to_string(n), "بازیکن " + std::to_string(n), false);
        }
        // The input switch callback is left empty, since nothing in this test opens a profile.
        fresh.bar->SetupOnline(c.players, seats, c.self, {}, ArenaItem{});
        fresh.driver.Frames(2);
        EXPECT_EQ(fresh.bar->MapPlayerPlaceIdPlayerID, c.placement);
        for (const auto& [corner, seat] : c.placement) {
            EXPECT_EQ(SeatWorld::NameOf(fresh.Corner(corner)), "بازیکن " + std::to_string(ToNumber(seat)));
            // The view must know its own corner as well, which also checks the list order that
            // Corner depends on.
            EXPECT_EQ(fresh.Corner(corner).playerPlaceId, corner);
        }
        EXPECT_EQ(fresh.bar->MapPlayerIDAvatarDataDictionary.size(), static_cast<size_t>(c.players));
    }
}

TEST(PlayerBarTest, AWrongCountOrSeatSetsNothingUp) {
    struct Case {
        const char* name;
        // Held as a function because the cases call two different set-up methods with different
        // arguments.
        std::function<void(AvatarContoller&)> setUp;
        const char* logged;
    };
    // The three refusals are a count other than 2 or 4, an own seat that is not given, and an own
    // seat number above the count, here three of two.
    const std::vector<Case> cases{
        {"three on the phone", [](AvatarContoller& bar) { bar.SetupOffline(GamePlatform::OfflineBot, 3); },
         "ERROR Avatar Contoller Setup playerNumber in not 2 , 4 "},
        {"no own seat of four",
         [](AvatarContoller& bar) { bar.SetupOnline(4, {}, P::Player_Unspecified, {}, ArenaItem{}); },
         "SetupOnline 4 player number & selfPlayerID == Player_Unspecified or else"},
        {"seat three of two", [](AvatarContoller& bar) { bar.SetupOnline(2, {}, P::Player_Three, {}, ArenaItem{}); },
         "SetupOnline = 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SeatWorld fresh;
        c.setUp(*fresh.bar);
        EXPECT_TRUE(fresh.console.Contains(c.logged));
        // All three maps must stay empty, so the refusal has to come before the first write to any
        // of them.
        EXPECT_TRUE(fresh.bar->MapPlayerPlaceIdPlayerID.empty());
        EXPECT_TRUE(fresh.bar->AvatarsPresenterDictionary.empty());
        EXPECT_TRUE(fresh.bar->MapPlayerIDAvatarDataDictionary.empty());
    }
}

TEST(PlayerBarTest, ATurnChangeShrinksEveryOtherSeatAndStopsTheirRings) {
    SeatWorld world;
    world.bar->SetupOffline(GamePlatform::OfflineBot, 4);
    // A last argument of 0 starts the turn with its whole 15 seconds.
    world.bar->OnSelectPlayerTurn(P::Player_Two, 15, 0);
    world.driver.Step(1);
    // After one second the ring stands near 14/15, about 0.93. Seeing it run here is what gives
    // meaning to the zero expected for this seat after the next turn change.
    ASSERT_GT(world.View(P::Player_Two).TimerFill(), 0.5f);
    world.bar->OnSelectPlayerTurn(P::Player_Three, 15, 0);
    // The scales below are compared with the bar's settings as final values, so the change of size
    // must have ended within this second.
    world.driver.Step(1);
    EXPECT_TRUE(world.console.Contains("OnSelectPlayerTurn turnPlayerID Player_Three, time 15 "));
    for (int n = 1; n <= 4; ++n) {
        const auto seat = static_cast<P>(n);
        SCOPED_TRACE(n);
        auto& view = world.View(seat);
        const float scale = view.GetGameObject().LocalScale().x;
        if (seat == P::Player_Three) {
            EXPECT_FLOAT_EQ(scale, world.bar->changeTurnOnScale.x);
            EXPECT_TRUE(view.isTurnOn);
            EXPECT_GT(view.TimerFill(), 0.8f);
        } else {
            EXPECT_FLOAT_EQ(scale, world.bar->changeTurnOffScale.x);
            EXPECT_FALSE(view.isTurnOn);
            EXPECT_EQ(view.TimerFill(), 0);  // the seat that moved last too
        }
    }
    // Waiting for a selection moves the running ring from seat three to seat four without a turn
    // change. The limit of 0.95 allows at most 0.75 of the 15 seconds to have passed.
    world.bar->OnWaitForSelect(P::Player_Four, 15);
    world.driver.Frames(2);
    EXPECT_EQ(world.View(P::Player_Three).TimerFill(), 0);
    EXPECT_GT(world.View(P::Player_Four).TimerFill(), 0.95f);
    world.bar->CancelOnWaitForSelect(P::Player_Four);
    // Read with no frame in between, so cancelling has to empty the ring within the call itself.
    EXPECT_EQ(world.View(P::Player_Four).TimerFill(), 0);
}

}  // namespace
