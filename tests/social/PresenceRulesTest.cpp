// The presence rules that need no server: reading a status text, and the status events applied
// to the cached mutual friends with the update the screens hear.
#include <gtest/gtest.h>

#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

namespace {

// Builds one user's presence with a session id derived from the user id. The status stays
// optional, because an absent text and an empty one are separate inputs.
UserPresence Presence(const std::string& userId, std::optional<std::string> status) {
    UserPresence presence;
    presence.userId = userId;
    presence.sessionId = "session-" + userId;
    presence.status = std::move(status);
    return presence;
}

// Sets the id alone, so the record's status keeps its default until a test or an event changes it.
Friend Record(const std::string& userId) {
    Friend record;
    record.user.id = userId;
    return record;
}

// Connects a manager to a broker without any server and calls its presence handler directly. Each
// update raised is kept in order in heard, so tests can check both what was sent and how many
// times.
struct PresenceRules : ::testing::Test, WeakReferable {
    PresenceRules() {
        nakama->eventBroker = broker;
        nakama->NakamaUserId = "me";
        // The table arrives through a shared pointer, so its content is copied and a later change
        // to it cannot alter what was recorded.
        broker->FriendStatusUpdated.Add(*this, [this](const std::shared_ptr<FriendStatusTable>& table) {
            heard.push_back(*table);
        });
    }
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::shared_ptr<NakamaManager> nakama = std::make_shared<NakamaManager>();
    std::vector<FriendStatusTable> heard;
};

}  // namespace

// The match is exact and case-sensitive, and anything else reads as Offline: "menu" differs from
// "Menu" by one letter's case and is treated like an unknown word or no text.
TEST(PresenceText, ReadsOnlyTheFiveNamesExactly) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
        FriendStatus status;
    };
    const std::vector<Case> cases{
        {"menu", "Menu", FriendStatus::Menu},
        {"matchmaking", "Matchmaking", FriendStatus::Matchmaking},
        {"offline match", "OfflineMatch", FriendStatus::OfflineMatch},
        {"online match", "OnlineMatch", FriendStatus::OnlineMatch},
        {"offline", "Offline", FriendStatus::Offline},
        {"wrong case", "menu", FriendStatus::Offline},
        {"unknown word", "Playing", FriendStatus::Offline},
        {"empty", "", FriendStatus::Offline},
        {"absent", std::nullopt, FriendStatus::Offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NakamaManager::ExtractStatusFromString(c.text), c.status);
    }
}

// Sends four events in a row to the same cache, so each step starts from the statuses the one
// before it left.
TEST_F(PresenceRules, LeavesBeforeJoinsOwnEventsAndStrangersIgnored) {
    nakama->mutualFriendsDictionary["friend"] = Record("friend");
    nakama->mutualFriendsDictionary["quiet"] = Record("quiet");
    nakama->mutualFriendsDictionary["quiet"].Status = FriendStatus::Menu;

    StatusPresenceEvent change;  // a change of status: the old text leaves, the new one joins
    change.leaves = {Presence("friend", "Menu")};
    change.joins = {Presence("friend", "OnlineMatch"), Presence("stranger", "Menu")};
    // The leave sets Menu and the join then sets OnlineMatch. In the opposite order the friend
    // would end on Menu, the status just given up.
    nakama->SocketOnReceivedStatusPresence(change);
    EXPECT_EQ(nakama->mutualFriendsDictionary["friend"].Status, FriendStatus::OnlineMatch);
    ASSERT_EQ(heard.size(), 1u);
    // The table lists only the friends the event touched: quiet is cached but not in it, and the
    // stranger is not a cached friend.
    EXPECT_EQ(heard.back(), (FriendStatusTable{{"friend", FriendStatus::OnlineMatch}}));

    StatusPresenceEvent gone;  // a leave with no text is going offline; one with a text keeps it
    gone.leaves = {Presence("friend", ""), Presence("quiet", "Matchmaking")};
    nakama->SocketOnReceivedStatusPresence(gone);
    EXPECT_EQ(nakama->mutualFriendsDictionary["friend"].Status, FriendStatus::Offline);
    EXPECT_EQ(nakama->mutualFriendsDictionary["quiet"].Status, FriendStatus::Matchmaking);
    // One event raises one update, even when it changes several friends.
    EXPECT_EQ(heard.back(), (FriendStatusTable{{"friend", FriendStatus::Offline}, {"quiet", FriendStatus::Matchmaking}}));

    StatusPresenceEvent own;  // the player's own presence first: the whole event is ignored
    own.joins = {Presence("me", "Menu"), Presence("friend", "Menu")};
    nakama->SocketOnReceivedStatusPresence(own);
    // The same rule with the player's own presence among the leaves: the friend's join in that
    // event has to be dropped too.
    StatusPresenceEvent ownLeave;
    ownLeave.leaves = {Presence("me", "Menu")};
    ownLeave.joins = {Presence("friend", "Menu")};
    nakama->SocketOnReceivedStatusPresence(ownLeave);
    // Still the two updates from the first two events, so neither of the player's own events
    // raised one. Had their joins been applied, the friend would now be on Menu.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_EQ(nakama->mutualFriendsDictionary["friend"].Status, FriendStatus::Offline);
}

// With no friends cached there is nothing to apply, and the listeners hear nothing at all, not
// even an empty table.
TEST_F(PresenceRules, NoCachedFriendsRaisesNothing) {
    StatusPresenceEvent event;
    event.joins = {Presence("friend", "Menu")};
    nakama->SocketOnReceivedStatusPresence(event);
    EXPECT_TRUE(heard.empty());
}
