// The inbox against the test server: its red marks and the markers its tabs write, the empty
// notice, accepting and rejecting friend requests and party invitations with every outcome of
// the join, live additions while it is open, and a row's profile in place of the inbox.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/TabManager.h"
#include "party/Panel_Party.h"
#include "social/Popup_InspectProfile.h"
#include "tests/social/InboxWorld.h"

namespace {

using Inbox = InboxWorld;
using TabAlert = Popup_Notifications::TabAlert;

// WhichTabAlert compares each list's first id with the marker stored for that list and marks at
// most one tab. Invitations are compared first, so with n2 against n1 the answer is Invitations
// even though u2 against u1 differs as well. A list with no first id marks nothing, whatever its
// marker holds: no invitation against n1 falls through to the requests.
TEST(InboxTabAlerts, TheInvitationsMarkWinsAndAnEmptyListMarksNothing) {
    struct Case {
        const char* name;
        // No value stands for an empty list, while the marker is a plain string whose empty value
        // means that nothing has been seen yet.
        std::optional<std::string> invitation;
        std::string seenInvitation;
        std::optional<std::string> request;
        std::string seenRequest;
        TabAlert expected;
    };
    const std::vector<Case> cases{
        {"nothing listed", std::nullopt, "", std::nullopt, "", TabAlert::None},
        {"both unseen: the invitation wins", "n2", "n1", "u2", "u1", TabAlert::Invitations},
        {"the invitation seen, the request not", "n2", "n2", "u2", "u1", TabAlert::FriendRequests},
        {"both seen", "n2", "n2", "u2", "u2", TabAlert::None},
        {"an invitation never seen", "n1", "", std::nullopt, "u9", TabAlert::Invitations},
        {"no invitations left, a request never seen", std::nullopt, "n1", "u1", "", TabAlert::FriendRequests},
    };
    for (const auto& c : cases) {
        // The expectations below do not stop the loop, so one run can report several failing
        // cases, and the trace tells them apart.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popup_Notifications::WhichTabAlert(c.invitation, c.seenInvitation, c.request, c.seenRequest), c.expected);
    }
}

// Follows one inbox through its tab switches: each switch to a list's tab stores that list's first
// id as seen, and the mark is then decided again from both markers.
TEST_F(Inbox, TheMarksFollowTheMarkersAndEachTabWritesItsOwn) {
    auto& leader = Other("leader");
    // The party has to exist before the next line, which reads its id through currentParty.
    Await(leader.nakama->CreateParty(2));
    const std::string partyId = leader.nakama->currentParty->partyId;
    const std::string older = Player("older"), newer = Player("newer");
    // Two senders and two invitations are needed so that the first row of a list can be told from
    // the other one.
    Request(older);
    Request(newer);
    Invite(leader.userId, partyId, "2_8_0");
    Invite(leader.userId, partyId, "4_8_0");
    // The inbox is opened with the number of friend requests stored for the player, here two.
    auto& inbox = Open(2);
    ASSERT_TRUE(RunUntil([&] { return Shown(inbox.inviteTabAlert); }));
    EXPECT_FALSE(Shown(inbox.friendRequestTabAlert)) << "the invitations' mark wins";
    // These two stop the test on a wrong size, because back() on an empty vector below would be
    // undefined behaviour.
    ASSERT_EQ(inbox.inviteNotifItemList.size(), 2u);
    ASSERT_EQ(inbox.friendRequests.size(), 2u);
    // The store's last invitation and the fetched list's last request are the first rows.
    const std::string firstInvitation = inbox.inviteNotifItemList.back().notificationId;
    const std::string firstRequester = inbox.friendRequests.back().user.id;
    EXPECT_EQ(Order(inbox.inviteNotifItemPresenterDictionary, inbox.inviteItemsParent.Get()).front(), firstInvitation);
    EXPECT_EQ(Order(inbox.friendRequestItemPresenterDictionary, inbox.friendRequestItemsParent.Get()).front(),
              firstRequester);

    // Seeing the invitations leaves the requests' mark.
    inbox.tabManager->SwitchTabs(Popup_Notifications::kInviteTab);
    // With the marker equal to the first invitation, the comparison moves on to the requests,
    // whose first sender has not been written as seen. The mark therefore changes tabs instead of
    // going out.
    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), firstInvitation);
    ASSERT_TRUE(RunUntil([&] { return Shown(inbox.friendRequestTabAlert); }));
    EXPECT_FALSE(Shown(inbox.inviteTabAlert));

    // The request first at opening is written, even once it has been answered.
    inbox.tabManager->SwitchTabs(Popup_Notifications::kFriendRequestTab);
    EXPECT_EQ(nakama->LastSeenFriendRequestNotificationUserID(), firstRequester);
    // The row is looked up by the sender's user id, the same key that the friend request marker
    // stores.
    ASSERT_TRUE(Press((*inbox.friendRequestItemPresenterDictionary.at(firstRequester).Get()).rejectButton));
    ASSERT_TRUE(RunUntil([&] { return !inbox.friendRequestItemPresenterDictionary.contains(firstRequester); }));
    // The earlier switch already stored firstRequester. Overwriting the marker here makes the next
    // check depend on a new write; without it the check would pass even if the second switch wrote
    // nothing.
    nakama->LastSeenFriendRequestNotificationUserID(std::optional<std::string>("someone else"));
    inbox.tabManager->SwitchTabs(Popup_Notifications::kFriendRequestTab);
    EXPECT_EQ(nakama->LastSeenFriendRequestNotificationUserID(), firstRequester);
    // The newest request listed now is the other one, which the marker does not name.
    ASSERT_TRUE(RunUntil([&] { return Shown(inbox.friendRequestTabAlert); }));
    EXPECT_FALSE(Shown(inbox.inviteTabAlert));

    // For the alert tab the test looks at the console line alone and expects no particular marker.
    inbox.tabManager->SwitchTabs(Popup_Notifications::kAlertTab);
    EXPECT_TRUE(console.Contains("Tab Switched To alert"));
}

// Covers both ends of the invitation marker: an empty list leaves the stored value alone, and a
// rejected invitation can still be the one written.
TEST_F(Inbox, AnEmptyInvitationListWritesNoMarkerAndARejectedOneStillCounts) {
    // A value known beforehand shows whether switching to an empty tab overwrites it with nothing.
    nakama->LastSeenInviteNotificationId(std::optional<std::string>("earlier"));
    auto& empty = Open();
    empty.tabManager->SwitchTabs(Popup_Notifications::kInviteTab);
    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), "earlier");
    // The first inbox is finished with here; the one opened further down loads its lists afresh,
    // this time with an invitation stored.
    empty.Close();
    Settle();

    auto& leader = Other("leader");
    Await(leader.nakama->CreateParty(2));
    const std::string id = Invite(leader.userId, leader.nakama->currentParty->partyId, "2_8_0");
    auto& inbox = Open();
    // The row appears some time after opening, and at(id) below would throw if it were not there
    // yet.
    ASSERT_TRUE(RunUntil([&] { return inbox.inviteNotifItemPresenterDictionary.contains(id); }));
    Settle();
    ASSERT_TRUE(Press((*inbox.inviteNotifItemPresenterDictionary.at(id).Get()).rejectButton));
    ASSERT_TRUE(RunUntil([&] { return !Stored(id); }));
    // A rejected row is animated away after the server's answer, so a full second is given for
    // that before the tab is switched.
    driver.Step(1);
    // Rejecting removes the stored notification and the row but not the entry in
    // inviteNotifItemList, and the marker is taken from that list.
    inbox.tabManager->SwitchTabs(Popup_Notifications::kInviteTab);
    EXPECT_EQ(nakama->LastSeenInviteNotificationId(), id) << "the list holds it until its next rebuild";
}

// The notice needs both conditions at once: no rows in either list and no purchasing on offer.
// Either a single request or hasPurchase is enough to keep it hidden.
TEST_F(Inbox, TheEmptyNoticeIsDecidedOnceBothListsAreIn) {
    struct Case {
        const char* name;
        bool request;
        bool purchasing;
        bool notice;
    };
    const std::vector<Case> cases{
        {"nothing, no purchasing", false, false, true},
        {"nothing, purchasing offered", false, true, false},
        {"a friend request, no purchasing", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Coordinator().hasPurchase = c.purchasing;
        // The request is not answered, so it stays stored after its case. That is why the case
        // that makes one comes last: a case placed after it would open with a row already listed.
        if (c.request) Request(Player(std::string("asker-") + c.name));
        auto& inbox = Open(c.request ? 1 : 0);
        EXPECT_EQ(Shown(inbox.nothingText), c.notice);
        // Each case closes its inbox and settles, so that the next one decides the notice in a
        // newly opened inbox.
        inbox.Close();
        Settle();
    }
}

TEST_F(Inbox, AnAcceptedRequestMakesAFriendAndARejectedOneGoes) {
    // Other gives a whole second client with its own nakama, while Player gives just a user id.
    // The asker is the one who becomes a friend here.
    auto& asker = Other("asker");
    const std::string doubter = Player("doubter");
    Request(asker.userId);
    Request(doubter);
    auto& inbox = Open(2);
    inbox.tabManager->SwitchTabs(Popup_Notifications::kFriendRequestTab);

    ASSERT_TRUE(Press((*inbox.friendRequestItemPresenterDictionary.at(asker.userId).Get()).acceptButton));
    // The local cache of mutual friends is awaited first, then the server's own record is
    // compared; 0 is Nakama's state for mutual friends.
    ASSERT_TRUE(RunUntil([&] { return nakama->mutualFriendsDictionary.contains(asker.userId); }));
    EXPECT_EQ(server.World().FriendState(me, asker.userId), 0);
    ASSERT_TRUE(RunUntil([&] { return !inbox.friendRequestItemPresenterDictionary.contains(asker.userId); }));
    // The last event is read between the two answers, before the rejection further down adds its
    // own.
    EXPECT_EQ(platform.DesignIds().back(), "Friend:Request Accepted");
    ASSERT_TRUE(RunUntil([&] { return nakama->directChatChannelPersistentDataDictionary.ContainsKey(asker.userId); }))
        << "the new friend's direct chat is joined";

    ASSERT_TRUE(Press((*inbox.friendRequestItemPresenterDictionary.at(doubter).Get()).rejectButton));
    ASSERT_TRUE(RunUntil([&] { return !inbox.friendRequestItemPresenterDictionary.contains(doubter); }));
    // A rejection leaves no relation between the two accounts, so there is no state at all rather
    // than some other number.
    EXPECT_FALSE(server.World().FriendState(me, doubter).has_value());
    EXPECT_EQ(platform.DesignIds().back(), "Friend:Request Rejected");
}

TEST_F(Inbox, NotConnectedAnAcceptSaysSoAndKeepsTheRow) {
    const std::string asker = Player("asker");
    Request(asker);
    auto& inbox = Open(1);
    inbox.tabManager->SwitchTabs(Popup_Notifications::kFriendRequestTab);
    // The flag is dropped after the inbox has loaded its row, so it is the accept that meets the
    // lost connection and not the opening.
    nakama->IsConnected = false;
    ASSERT_TRUE(Press((*inbox.friendRequestItemPresenterDictionary.at(asker).Get()).acceptButton));
    ASSERT_TRUE(RunUntil([&] { return PopupUp<Popup_Message>(driver) != nullptr; }));
    auto* message = PopupUp<Popup_Message>(driver);
    EXPECT_EQ(message->messageRTL->text, Popup_Notifications::kNoConnectionText);
    EXPECT_EQ(message->title->text, "خطا");
    EXPECT_FALSE(Shown(message->closeButton));
    // The request has not been answered, so its row has to stay for another try.
    EXPECT_TRUE(inbox.friendRequestItemPresenterDictionary.contains(asker));
    nakama->IsConnected = true;
}

// Raises the broker's event directly, as a live notification would arrive. Rows are keyed by user
// id, so a sender who already has one adds nothing, and a new sender's row goes after the existing
// ones.
TEST_F(Inbox, ALiveRequestAddsOneRowLastAndNoneForASenderWithARow) {
    auto& first = Other("first");
    Request(first.userId);
    auto& inbox = Open(1);
    client->broker->ReceivedNewFriendRequestNotification.Raise(*first.nakama->selfNakamaUserData);
    // Nothing is expected to change, so there is no condition to wait for; settling gives a
    // wrongly added second row time to appear.
    Settle();
    EXPECT_EQ(inbox.friendRequestItemPresenterDictionary.size(), 1u);
    auto& second = Other("second");
    client->broker->ReceivedNewFriendRequestNotification.Raise(*second.nakama->selfNakamaUserData);
    ASSERT_TRUE(RunUntil([&] { return inbox.friendRequestItemPresenterDictionary.size() == 2; }));
    EXPECT_EQ(Order(inbox.friendRequestItemPresenterDictionary, inbox.friendRequestItemsParent.Get()),
              (std::vector<std::string>{first.userId, second.userId}));
    // Live rows go into the presenter dictionary but not into friendRequests, so the two sizes
    // differ from here on: two rows, one fetched request.
    EXPECT_EQ(inbox.friendRequests.size(), 1u) << "the list fetched at opening stays";
}

// ---- party invitations ------------------------------------------------------------------------

struct InboxInvitation : Inbox {
    InboxInvitation() {
        leader = &Other("leader");
        Await(leader->nakama->CreateParty(2));
        partyId = leader->nakama->currentParty->partyId;
    }
    // Waits until the row exists and its sentence is filled in, since the text arrives later than
    // the row itself. A function that returns a value cannot use ASSERT_TRUE, so after a timeout
    // the test goes on, and at(id) throws if the row is still absent.
    InviteNotificationItemPresenter& Row(Popup_Notifications& inbox, const std::string& id) {
        EXPECT_TRUE(RunUntil([&] {
            auto it = inbox.inviteNotifItemPresenterDictionary.find(id);
            return it != inbox.inviteNotifItemPresenterDictionary.end() && it->second &&
                   !it->second->messageText->text.empty();
        }));
        return *inbox.inviteNotifItemPresenterDictionary.at(id).Get();
    }
    // Points at the client that Other returned by reference; the fixture does not delete it.
    PartyTestClient* leader = nullptr;
    std::string partyId;
};

// The lower bound of what a player needs: a balance equal to the fee is enough. The next test
// takes one coin less and gets no join at all.
TEST_F(InboxInvitation, AFeeEqualToTheBalanceJoinsOpensTheLobbyAndClosesTheInbox) {
    const std::string id = Invite(leader->userId, partyId, "2_8_0");
    nakama->Wallet->Coins = nakama->arenaItemDictionary.at("2_8_0").feeCurrencyData.Amount;
    int closed = 0;
    auto& inbox = Open(0, [&] { ++closed; });
    // The inbox is destroyed once the join succeeds, so from here its end is watched through the
    // weak reference and the plain one is no longer touched.
    auto ref = WeakRef(&inbox);
    ASSERT_TRUE(Press((Row(inbox, id)).acceptButton));
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Party>(); }));
    EXPECT_TRUE(RunUntil([&] { return !ref; })) << "the inbox closes";
    EXPECT_EQ(closed, 1);
    // A successful join uses up the invitation: its notification is removed from the server.
    EXPECT_FALSE(Stored(id));
    EXPECT_TRUE(RunUntil([&] { return leader->nakama->IsPartyFull(); }));
}

TEST_F(InboxInvitation, ShortOfTheFeeEveryDialogClosesWithoutJoining) {
    const std::string id = Invite(leader->userId, partyId, "2_8_0");
    nakama->Wallet->Coins = nakama->arenaItemDictionary.at("2_8_0").feeCurrencyData.Amount - 1;
    auto& inbox = Open();
    ASSERT_TRUE(Press((Row(inbox, id)).acceptButton));
    // The inbox and whatever dialog the accept opened all have to go, which an empty popup stack
    // shows.
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PopupStackCount() == 0; }));
    // Settling leaves time for a late join request to reach the server before the list of calls is
    // expected to be empty.
    Settle();
    EXPECT_TRUE(server.CallsOf("party_join").empty());
    EXPECT_TRUE(Stored(id));
}

TEST_F(InboxInvitation, AnUnknownArenaOrNoConnectionIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::string arena;
        bool connected;
        std::string message;
        // The two refusals differ in what stays behind the message: an unknown arena leaves the
        // inbox's content visible, a lost connection hides it.
        bool contentShown;
    };
    const std::vector<Case> cases{
        {"an arena this build does not know", "9_9_9", true, Popup_Notifications::kUnknownArenaText, true},
        {"not connected", "2_8_0", false, Popup_Notifications::kNoConnectionText, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Refused invitations stay stored, so the second case's inbox also lists the first one.
        // Row picks by id and not by position for that reason.
        const std::string id = Invite(leader->userId, partyId, c.arena);
        auto& inbox = Open();
        // Set only once the inbox is open, so the refusal comes from accepting.
        nakama->IsConnected = c.connected;
        ASSERT_TRUE(Press((Row(inbox, id)).acceptButton));
        ASSERT_TRUE(RunUntil([&] { return PopupUp<Popup_Message>(driver) != nullptr; }));
        EXPECT_EQ(PopupUp<Popup_Message>(driver)->messageRTL->text, c.message);
        EXPECT_EQ(inbox.contentObject->ActiveSelf(), c.contentShown);
        EXPECT_TRUE(server.CallsOf("party_join").empty());
        EXPECT_TRUE(Stored(id));
        nakama->IsConnected = true;
        // Closes the message together with the inbox under it, so that the next case finds no
        // earlier Popup_Message.
        driver.Coordinator().CloseAllPopup();
        Settle();
    }
    EXPECT_TRUE(console.Contains("OnAcceptPartyInvite error"));
}

TEST_F(InboxInvitation, EachRefusedJoinShowsItsCodeAndItsRetryJoinsAgain) {
    auto& member = Other("member");
    // The member takes the second and last place. Without that the first case would join the party
    // instead of being refused with 202.
    EXPECT_EQ(Await(member.nakama->JoinParty(partyId)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return leader->nakama->IsPartyFull(); }));
    struct Case {
        const char* name;
        std::string partyId;
        bool socket;
        std::string message;
    };
    // The two bad ids fail differently: "nonsense" does not have the form of a party id and gives
    // 203, while the next one is well formed but names no existing party and gives 204.
    const std::vector<Case> cases{
        {"a full party", partyId, true, "ظرفیت اتاق بازی تکمیل شده!\r\nکد خطا : 202"},
        {"a malformed id", "nonsense", true, "در اتصال به اتاق بازی مشکلی هست!\r\nکد خطا : 203"},
        {"an unknown party", "5338016a-0000-4000-8000-000000000000.nk1", true, "اتاق بازی پیدا نشد!\r\nکد خطا : 204"},
        {"a socket gone meanwhile", partyId, false, "در پیوستن به اتاق بازی مشکلی هست!\r\nکد خطا : 205"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = Invite(leader->userId, c.partyId, "4_8_2");
        auto& inbox = Open();
        auto& row = Row(inbox, id);
        // Keeps the working socket at hand, so that it can be put back at the end of the case.
        auto kept = nakama->socket;
        // IsConnected is left alone, so the accept gets past the connection check and fails at the
        // join itself, with 205 instead of the no-connection message.
        if (!c.socket) nakama->socket = nullptr;
        // Calls add up over the whole test and already include the member's own join, so each case
        // counts from where it starts.
        const size_t joins = server.CallsOf("party_join").size();
        ASSERT_TRUE(Press((row).acceptButton));
        ASSERT_TRUE(RunUntil([&] { return PopupUp<Popup_ConnectionFailed>(driver) != nullptr; }));
        auto* failed = PopupUp<Popup_ConnectionFailed>(driver);
        // The label holds text that has been through ToFixFarsi, so the expected message takes the
        // same route.
        EXPECT_EQ(failed->messageText->text, GameExtensions::ToFixFarsi(c.message));
        EXPECT_TRUE(inbox.contentObject->ActiveSelf());
        // Without a socket no join can reach the server, so calls are counted and the retry is
        // pressed just where there is one.
        if (c.socket) {
            EXPECT_EQ(server.CallsOf("party_join").size(), joins + 1);
            failed->connectButton->onClick.Invoke();
            ASSERT_TRUE(RunUntil([&] { return server.CallsOf("party_join").size() == joins + 2; })) << "the retry joins again";
            // The retry is refused for the same reason and ends in the dialog again. The earlier
            // pointer is not used after the retry, since it may belong to a dialog that has
            // closed.
            ASSERT_TRUE(RunUntil([&] { return PopupUp<Popup_ConnectionFailed>(driver) != nullptr; }));
        }
        EXPECT_TRUE(Stored(id));
        nakama->socket = kept;
        driver.Coordinator().CloseAllPopup();
        Settle();
    }
}

TEST_F(InboxInvitation, ARejectedInvitationIsDeletedGrowsShrinksAndDoesNotComeBack) {
    const std::string id = Invite(leader->userId, partyId, "2_8_0");
    auto& inbox = Open();
    auto& row = Row(inbox, id);
    // The row is destroyed at the end of its animation, so its object is watched through a weak
    // reference.
    auto rowRef = WeakRef(&row.GetGameObject());
    ASSERT_TRUE(Press((row).rejectButton));
    ASSERT_TRUE(RunUntil([&] { return !Stored(id); }));
    // The event follows the server's answer; the leader's own client reports to the same
    // analytics, so other events may come after it.
    ASSERT_TRUE(RunUntil([&] {
        // The ids are taken once per check, so that begin and end belong to the same list.
        const auto ids = platform.DesignIds();
        return std::find(ids.begin(), ids.end(), "Party:Invite Rejected:::3") != ids.end();
    }));
    // The row grows to 1.05 once the server has answered, then shrinks away.
    float largest = 0;
    // Samples the scale for at most 30 frames of a sixtieth, half a second in all, and stops early
    // if the row has gone. The peak can fall between two frames, hence the tolerance of 0.02
    // around 1.05.
    for (int frame = 0; frame < 30 && rowRef; ++frame) {
        largest = std::max(largest, rowRef->LocalScale().x);
        driver.Step(1.0 / 60);
    }
    EXPECT_NEAR(largest, 1.05f, 0.02f);
    // Together with the sampled half second this makes about 0.95 seconds, enough for the
    // shrinking to end; two more frames let the removal take effect.
    driver.Step(0.45);
    driver.Frames(2);
    EXPECT_FALSE(rowRef) << "shrunk to nothing and gone";
    EXPECT_FALSE(inbox.inviteNotifItemPresenterDictionary.contains(id));

    // A new invitation rebuilds the list from the server: the rejected one stays away.
    auto& other = Other("other");
    Await(other.nakama->CreateParty(2));
    const std::string next = Invite(other.userId, other.nakama->currentParty->partyId, "4_8_0", std::nullopt, true);
    ASSERT_TRUE(RunUntil([&] { return inbox.inviteNotifItemPresenterDictionary.contains(next); }));
    Settle();
    // Exactly one row shows that the list was rebuilt from what the server still stores and not
    // from what the inbox had before.
    EXPECT_EQ(inbox.inviteNotifItemPresenterDictionary.size(), 1u);
    EXPECT_TRUE(inbox.contentObject->ActiveSelf());
}

// Opening a profile also ends the inbox, but by replacement: the callback that counts one close
// after a successful join has to stay at zero here.
TEST_F(InboxInvitation, ARowsProfileReplacesTheInboxWithoutItsCloseCallback) {
    const std::string id = Invite(leader->userId, partyId, "2_8_0");
    int closed = 0;
    auto& inbox = Open(0, [&] { ++closed; });
    auto ref = WeakRef(&inbox);
    ASSERT_TRUE(Press((Row(inbox, id)).profileButton));
    ASSERT_TRUE(RunUntil([&] { return PopupUp<Popup_InspectProfile>(driver) != nullptr; }));
    Settle();
    EXPECT_FALSE(ref);
    EXPECT_EQ(PopupUp<Popup_InspectProfile>(driver)->userID, leader->userId);
    EXPECT_EQ(closed, 0);
    // One popup on the stack means that the profile took the inbox's place and was not laid over
    // it.
    EXPECT_EQ(driver.Coordinator().PopupStackCount(), 1);
}

}  // namespace
