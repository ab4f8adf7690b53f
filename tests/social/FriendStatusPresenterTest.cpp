// The friendship widget against the test server: the add button, the pending mark and the
// friend mark by the player's friend edges; the add press sending the request with its
// analytics, toast and new look; a failed request leaving the button; and a full friends list
// sending nothing. The match result rows show it for the other players only.
#include <gtest/gtest.h>

#include "app/NakamaGameServer.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/CatalogueWidget.h"
#include "framework/core/IGameServer.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/toasts/ToastMsg.h"
#include "match/MatchResultItem.h"
#include "social/FriendStatusPresenter.h"
#include "tests/match/result/MatchResultWorld.h"
#include "tests/social/FriendshipWorld.h"

namespace {

using P = PresenterFriendStatus;

// The helpers read the widget's public fields and the test server's records, so each test compares
// what is on screen with the friend edge the server holds. A test can make several widgets in one
// world; server calls, analytics events and toasts are shared between them.
struct FriendshipWidget : ::testing::Test, FriendshipWorld {
    // Instantiates a new widget on every call. The catalogue is asked for the base type and the
    // result is downcast, and a null there throws, because a reference has no way to say that
    // nothing was made.
    FriendStatusPresenter& Widget() {
        auto* widget = InstantiateWidget<FriendStatusWidget>(driver.Stage());
        auto* presenter = dynamic_cast<FriendStatusPresenter*>(widget);
        if (!presenter) throw std::runtime_error("no friendship widget in the catalogue");
        return *presenter;
    }
    // Sets the widget up for `userId` and waits for the state it reports.
    P Show(FriendStatusPresenter& widget, const std::string& userId) {
        // Stays empty until the callback runs, so a set-up that ends without reporting a state
        // comes back as -1 instead of passing for a real one.
        std::optional<P> heard;
        auto task = widget.Setup(userId, [&heard](P state) { heard = state; }, "Match Result Item");
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        // Rethrows whatever made the set-up fail, which ends the test before it compares a
        // half-prepared widget.
        task.GetResult();
        return heard.value_or(static_cast<P>(-1));
    }
    // A reference whose object is gone counts as not shown, so callers need no null check of their
    // own.
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
    static bool ButtonShown(FriendStatusPresenter& widget) { return widget.sendFriendRequestButton->GetGameObject().ActiveSelf(); }
    // Counts requests that reached the server, including those answered with an error, which the
    // failure test relies on.
    int FriendAdds() const { return static_cast<int>(server.CallsOf("POST /v2/friend").size()); }
    std::string ToastText() {
        // No toast, no component and no text all give the empty string, so comparing with "" is
        // enough to say that nothing was announced.
        auto* toast = driver.Find("ToastMsg(Clone)");
        auto* msg = toast ? toast->GetComponent<ToastMsg>() : nullptr;
        return msg && msg->text ? msg->text->text : std::string();
    }
};

TEST_F(FriendshipWidget, ShowsTheButtonThePendingMarkOrTheFriendMarkByTheEdge) {
    const std::string friendId = Player("friend"), askedId = Player("asked"), askerId = Player("asker"),
                      strangerId = Player("stranger"), blockedId = Player("blocked");
    // The last two arguments are the edge as each side sees it, the player's first: 0 and 0 for
    // friends, 1 and 2 when the player asked, 2 and 1 when the other did, 3 for a block by the
    // player.
    server.World().SetFriends(me, friendId, 0, 0);
    server.World().SetFriends(me, askedId, 1, 2);
    server.World().SetFriends(me, askerId, 2, 1);
    server.World().SetFriends(me, blockedId, 3, 0);
    struct Case {
        const char* name;
        std::string userId;
        P state;
        bool button, pending, mutual;
    };
    const std::vector<Case> cases{
        {"a mutual friend", friendId, P::MutualFriend, false, false, true},
        {"asked by the player", askedId, P::Pending, false, true, false},
        {"asked the player: the button accepts", askerId, P::NotFriend, true, false, false},
        {"no edge", strangerId, P::NotFriend, true, false, false},
        {"blocked", blockedId, P::NotFriend, true, false, false},
    };
    // One widget serves all the cases, so each also proves that the look of the case before was
    // taken down: the friend mark of the first must be gone when the second shows the pending
    // mark.
    auto& widget = Widget();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(widget, c.userId), c.state);
        EXPECT_EQ(widget.userID, c.userId);
        EXPECT_EQ(widget.callerOrigin, "Match Result Item");
        EXPECT_EQ(ButtonShown(widget), c.button);
        EXPECT_EQ(Shown(widget.pendingIcon), c.pending);
        EXPECT_EQ(Shown(widget.friendIcon), c.mutual);
        // A mark pops in from nothing to full size in 0.2 second.
        GameObject* mark = c.pending ? widget.pendingIcon.Get() : c.mutual ? widget.friendIcon.Get() : nullptr;
        if (mark) {
            // Must be read before any further step, while the pop is still running. The 0.25
            // second step then outlasts the 0.2 second animation, so the scale has to be exactly
            // 1.
            EXPECT_LT(mark->LocalScale().x, 1.0f);
            driver.Step(0.25);
            EXPECT_FLOAT_EQ(mark->LocalScale().x, 1.0f);
        }
    }
    EXPECT_TRUE(console.Contains("FriendStatusPresenter = Pending"));
    // Showing a state only reads: five set-ups have sent no friend request.
    EXPECT_EQ(FriendAdds(), 0);
}

TEST_F(FriendshipWidget, TheAddButtonSendsTheRequestThenShowsWhatFollows) {
    const std::string strangerId = Player("stranger"), askerId = Player("asker");
    server.World().SetFriends(me, askerId, 2, 1);
    struct Case {
        const char* name;
        std::string userId;
        int32_t edge;  // the player's edge afterwards
        bool pending, mutual;
    };
    // The same press covers both edges: with no edge it leaves the player at 1, a request sent,
    // and from 2, a request received, it goes to 0, a mutual friend.
    for (const Case& c : std::vector<Case>{{"a new request", strangerId, 1, true, false},
                                           {"accepting their request", askerId, 0, false, true}}) {
        SCOPED_TRACE(c.name);
        auto& widget = Widget();
        ASSERT_EQ(Show(widget, c.userId), P::NotFriend);
        // The platform keeps the events of the earlier round, so the check below is on one more
        // than before, not on a fixed count.
        const auto designs = platform.DesignIds().size();
        ASSERT_TRUE(driver.Tap(widget.sendFriendRequestButton->GetGameObject().Name()));
        // Waits for either mark, so that a wrong one fails in the named checks below and not as a
        // timeout.
        ASSERT_TRUE(RunUntil([&] { return Shown(widget.pendingIcon) || Shown(widget.friendIcon); }));
        EXPECT_EQ(server.World().FriendState(me, c.userId), c.edge);
        EXPECT_FALSE(ButtonShown(widget));
        EXPECT_EQ(Shown(widget.pendingIcon), c.pending);
        EXPECT_EQ(Shown(widget.friendIcon), c.mutual);
        ASSERT_EQ(platform.DesignIds().size(), designs + 1);
        // The last part is the origin given to Show. The widget's own set-up replaces that origin
        // after the press, so the event has to carry the earlier value.
        EXPECT_EQ(platform.DesignIds().back(), "Friend:Request sent:Match Result Item");
        EXPECT_EQ(ToastText(), FriendStatusPresenter::kRequestSentToast);
        // Set up again by the widget itself.
        EXPECT_EQ(widget.callerOrigin, "FriendStatusPresenter");
        // The mutual friends were read again after the add.
        EXPECT_EQ(nakama->mutualFriendsDictionary.count(c.userId), c.mutual ? 1u : 0u);
        // The tap looks the button up by name, so this widget goes, with a frame to finish, before
        // the next round makes one with the same name.
        widget.GetGameObject().Destroy();
        driver.Frames(1);
    }
}

TEST_F(FriendshipWidget, AFailedRequestLeavesTheButtonAndAFullListSendsNothing) {
    const std::string strangerId = Player("stranger");
    auto& widget = Widget();
    ASSERT_EQ(Show(widget, strangerId), P::NotFriend);
    server.OnHttp("POST", "/v2/friend",
                  [](const TestHttpRequest&) { return TestHttpReply::Error(13, "friend service unavailable"); });
    ASSERT_TRUE(driver.Tap(widget.sendFriendRequestButton->GetGameObject().Name()));
    // A failed request changes nothing on screen, so the wait is on the server's count; the
    // settling after it gives the error reply time to arrive before the checks that nothing
    // happened.
    ASSERT_TRUE(RunUntil([&] { return FriendAdds() == 1; }));
    Settle();
    EXPECT_TRUE(ButtonShown(widget));
    EXPECT_FALSE(Shown(widget.pendingIcon));
    EXPECT_TRUE(platform.DesignIds().empty());
    EXPECT_EQ(ToastText(), "");
    EXPECT_EQ(server.World().FriendState(me, strangerId), std::nullopt);

    // The server is back: the same button tries again.
    server.OnHttp("POST", "/v2/friend", nullptr);
    ASSERT_TRUE(driver.Tap(widget.sendFriendRequestButton->GetGameObject().Name()));
    ASSERT_TRUE(RunUntil([&] { return Shown(widget.pendingIcon); }));
    EXPECT_EQ(server.World().FriendState(me, strangerId), 1);

    // With a hundred mutual friends nothing is sent: a short message says the list is full.
    const std::string otherId = Player("other");
    // The hundred friends exist only in the client's cache, not on the server, so the refusal
    // comes from the cached count.
    for (int i = 0; i < 100; ++i) nakama->mutualFriendsDictionary["friend-" + std::to_string(i)] = Friend{};
    auto& full = Widget();
    ASSERT_EQ(Show(full, otherId), P::NotFriend);
    // The failed try and the retry were already counted, so the check is that the number does not
    // move.
    const int adds = FriendAdds();
    ASSERT_TRUE(driver.Tap(full.sendFriendRequestButton->GetGameObject().Name()));
    Settle();
    EXPECT_EQ(FriendAdds(), adds);
    EXPECT_TRUE(ButtonShown(full));
    ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_SmoothMessage>());
    EXPECT_EQ(driver.TextOf("Popup_SmoothMessage(Clone)"), "لیست دوستان شما پر شده!!");
}

}  // namespace

namespace {

using namespace result_fixture;

// The rows set up their own widgets here. The winner is the player and the others follow in the
// order of the losers' list, so rows 1, 2 and 3 are the friend, the asked player and the stranger.
TEST_F(FriendshipWidget, TheResultRowsOfTheOtherPlayersShowTheirFriendship) {
    const std::string friendId = Player("friend"), askedId = Player("asked"), strangerId = Player("stranger");
    server.World().SetFriends(me, friendId, 0, 0);
    server.World().SetFriends(me, askedId, 1, 2);
    IGameServer::InstallFinder(&NakamaGameServer::FindRegistered);
    driver.RegisterAssetServices();
    std::map<PlayerID, AvatarData> seats{{PlayerID::Player_One, Seat(PlayerID::Player_One, me, "من")},
                                         {PlayerID::Player_Two, Seat(PlayerID::Player_Two, friendId, "friend")},
                                         {PlayerID::Player_Three, Seat(PlayerID::Player_Three, askedId, "asked")},
                                         {PlayerID::Player_Four, Seat(PlayerID::Player_Four, strangerId, "stranger")}};
    auto& screen = OpenResult(driver, Arena("4_8_0", 4), GameFinishState::Winner, seats,
                              {{PlayerRank::Rank1, {me}}, {PlayerRank::Looser, {friendId, askedId, strangerId}}},
                              PlayerRank::Rank1);
    EXPECT_EQ(screen.playerItems[0]->friendUIStatus.Get(), nullptr);
    // Dereferences the cast without a check, so it is for rows 1 to 3 only: row 0 is the player's
    // own and has no widget.
    auto widget = [&](size_t row) -> FriendStatusPresenter& {
        return *dynamic_cast<FriendStatusPresenter*>(screen.playerItems[row]->friendUIStatus.Get());
    };
    // All three conditions are awaited together, since each row shows its state when its own
    // set-up is done.
    ASSERT_TRUE(RunUntil([&] { return Shown(widget(1).friendIcon) && Shown(widget(2).pendingIcon) && ButtonShown(widget(3)); }));
    for (size_t row = 1; row < 4; ++row) EXPECT_EQ(widget(row).callerOrigin, "Match Result Item");
    EXPECT_EQ(widget(3).userID, strangerId);
    EXPECT_FALSE(ButtonShown(widget(1)));
}

}  // namespace
