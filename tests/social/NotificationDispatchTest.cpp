// The notification dispatcher over the test server's socket: each code pushed with and without
// a game screen up, and what it leaves behind: toasts, events, stored state and the server's
// copy.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "framework/toasts/AcceptToastMsg.h"
#include "party/Panel_Party.h"
#include "party/PartyInviteData.h"
#include "server/DeploymentSettings.h"
#include "server/Panel_Authenticate.h"
#include "tests/social/SocialWorld.h"
#include "tests/support/TestServerRelay.h"

namespace {

struct NotificationDispatch : SocialWorld {
    // Stores the notification for me and pushes it to my socket; its id.
    std::string Push(int32_t code, const std::string& sender, const std::string& subject = "s",
                     const std::string& content = "{}") {
        Notification note;
        note.code = code;
        note.senderId = sender;
        note.subject = subject;
        note.content = content;
        note.persistent = true;
        return TestServerRelay::Deliver(server, realtime, me, note);
    }
    bool Stored(const std::string& id) {
        for (const auto& n : server.World().NotificationsOf(me)) {
            if (n.id == id) return true;
        }
        return false;
    }
    std::string Invitation(const std::string& target, const std::string& partyId) const {
        return nlohmann::ordered_json(PartyInviteData(target, partyId, "Arena_1", NakamaUserData("x", "x", "inviter", "Avatar_1", 2)))
            .dump();
    }
};

}  // namespace

TEST_F(NotificationDispatch, EachCodeWithAndWithoutAGameScreen) {
    auto& buddy = Other("buddy");
    Befriend(buddy.userId);
    const std::string stranger = Player("stranger");
    struct Case {
        const char* name;
        int32_t code;
        bool gameUp;
        std::string subject;
        std::vector<std::string> toasts;
        std::vector<std::string> events;
        bool deleted;
    };
    const std::string buddyName = "buddy";
    const std::vector<Case> cases{
        {"0 is a chat request like -1", 0, false, "buddy wants to chat", {}, {}, true},
        {"-1 without the words is only deleted", -1, false, "hello", {}, {}, true},
        {"-2 toasts and tells the inbox", -2, false, "s", {buddyName + " درخواست دوستی داده!"}, {"NewFriendRequest " + buddy.userId}, false},
        {"-2 during a match: nothing", -2, true, "s", {}, {}, false},
        {"-3 during a match: no toast, still refreshed", -3, true, "s", {}, {"FriendRequestAccepted"}, true},
        {"-3 toasts", -3, false, "s", {buddyName + " درخواست دوستی شما رو پذیرفت"}, {"FriendRequestAccepted"}, true},
        {"-5 is deleted", -5, false, "s", {}, {}, true},
        {"-6 is deleted", -6, false, "s", {}, {}, true},
        {"-7 stays", -7, false, "s", {}, {}, false},
        {"1002 stays, not handled", 1002, false, "s", {}, {}, false},
        {"203 toasts even during a match", 203, true, "Group Deleted", {"اتحاد شما توسط رئیس منحل شد"}, {}, true},
        {"an unknown code stays", 4242, false, "s", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Coordinator().IsPanelGameUp = c.gameUp;
        events.clear();
        driver.Step(4.5);  // earlier toasts run out
        const std::string id = Push(c.code, buddy.userId, c.subject);
        Settle();
        EXPECT_TRUE(RunUntil([&] { return Stored(id) != c.deleted && events.size() >= c.events.size(); }));
        Settle();
        EXPECT_EQ(Toasts(), c.toasts);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(Stored(id), !c.deleted);
    }
    driver.Coordinator().IsPanelGameUp = false;
    EXPECT_TRUE(Logged("Nakama Notification Code: 1002Not handled"));
    // The chat request joined the sender's direct channel.
    EXPECT_TRUE(nakama->directChatChannelPersistentDataDictionary.ContainsKey(buddy.userId));
    (void)stranger;
}

TEST_F(NotificationDispatch, PartyInvitations) {
    auto& buddy = Other("buddy");
    Befriend(buddy.userId);
    const std::string stranger = Player("stranger");

    // From a friend: stored, offered in a three-second toast that accepts once, announced.
    const std::string id = Push(201, buddy.userId, "PartyInvitationPayload", Invitation(me, "party-1"));
    EXPECT_TRUE(RunUntil([&] { return nakama->receivedPartyInviteDictionary.count(id) > 0; }));
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"PartyInvitation party-1"});
    auto* toast = driver.Find("AcceptToastMsg(Clone)");
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(Stored(id));
    std::vector<std::string> accepted;
    NakamaManager::Sections().acceptPartyInvite = [&accepted](NakamaManager&, PartyInviteData d) { accepted.push_back(d.partyId); };
    auto& button = *toast->GetComponent<AcceptToastMsg>()->acceptButton;
    button.onClick.Invoke();
    button.onClick.Invoke();
    NakamaManager::Sections().acceptPartyInvite = nullptr;
    EXPECT_EQ(accepted, std::vector<std::string>{"party-1"});

    // The same id again replaces the stored pair.
    Notification again;
    again.id = id;
    again.code = 201;
    again.senderId = stranger;
    again.content = Invitation(me, "party-1b");
    nakama->SocketOnReceivedNotification(again);
    EXPECT_TRUE(RunUntil([&] { return nakama->receivedPartyInviteDictionary[id].second.partyId == "party-1b"; }));
    driver.Step(3.2);
    EXPECT_EQ(driver.Find("AcceptToastMsg(Clone)"), nullptr);

    // A second invitation from the friend, and another player's invitation, which is dropped.
    const std::string second = Push(201, buddy.userId, "PartyInvitationPayload", Invitation(me, "party-2"));
    const std::string foreign = Push(201, stranger, "PartyInvitationPayload", Invitation(stranger, "party-3"));
    EXPECT_TRUE(RunUntil([&] { return nakama->receivedPartyInviteDictionary.count(second) > 0; }));
    Settle();
    EXPECT_FALSE(nakama->receivedPartyInviteDictionary.count(foreign));
    EXPECT_TRUE(Logged("is for another player"));
    driver.Step(3.2);

    // From a stranger: stored and announced, no toast.
    events.clear();
    const std::string fromStranger = Push(201, stranger, "PartyInvitationPayload", Invitation(me, "party-4"));
    EXPECT_TRUE(RunUntil([&] { return nakama->receivedPartyInviteDictionary.count(fromStranger) > 0; }));
    Settle();
    EXPECT_EQ(driver.Find("AcceptToastMsg(Clone)"), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"PartyInvitation party-4"});

    // In a party: no trace at all.
    Await(nakama->CreateParty(2));
    ASSERT_TRUE(nakama->currentParty);
    events.clear();
    const std::string whileInParty = Push(201, buddy.userId, "PartyInvitationPayload", Invitation(me, "party-5"));
    Settle();
    EXPECT_FALSE(nakama->receivedPartyInviteDictionary.count(whileInParty));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Stored(whileInParty));
}

TEST_F(NotificationDispatch, RemovalByAFriendAnnouncementsAndTheDailyLoginHook) {
    auto& buddy = Other("buddy");
    Befriend(buddy.userId);
    nakama->directChatChannelPersistentDataDictionary.Update(buddy.userId, DirectChatChannelPersistentData("c", me, buddy.userId));
    const std::string removal = Push(202, buddy.userId, "FriendRemovalPayload", R"({ "type" : " FriendRemovalPayload" })");
    EXPECT_TRUE(RunUntil([&] { return !Stored(removal); }));
    EXPECT_EQ(Toasts(), std::vector<std::string>{"buddy از لیست دوستانش حذفت کرد!"});
    EXPECT_EQ(events, (std::vector<std::string>{"FriendRemoval " + buddy.userId, "DeleteDirectChat " + buddy.userId}));
    EXPECT_FALSE(nakama->mutualFriendsDictionary.count(buddy.userId));
    EXPECT_FALSE(nakama->directChatChannelPersistentDataDictionary.ContainsKey(buddy.userId));

    const std::string announcement = Push(80, "", "s", R"({"title":"first","message":"m"})");
    EXPECT_TRUE(RunUntil([&] { return nakama->PersonalDeveloperAnnouncements.ContainsKey(announcement); }));
    EXPECT_FALSE(nakama->AddPersonalDeveloperAnnouncement(announcement, R"({"title":"second"})"));
    EXPECT_EQ(nakama->PersonalDeveloperAnnouncements.Find(announcement)->Title, "first");
    EXPECT_TRUE(Stored(announcement));

    // The daily login's notice goes to its own handler, which keeps the records and deletes it.
    const std::string daily = Push(1005, "", "s", R"({"calculation_unix_date": 5})");
    EXPECT_TRUE(RunUntil([&] { return !Stored(daily); }));
    ASSERT_NE(nakama->dailyLoginRewardRecords, nullptr);
    EXPECT_EQ(nakama->dailyLoginRewardRecords->CalculationUnixDate, 5);
}

TEST_F(NotificationDispatch, ABanEndsInOneLoginEvenWhenTwoArriveTogether) {
    // Every login opens a login screen of its own, counted here; its first step, fetching the
    // services document, is held so none gets further.
    int loginScreens = 0;
    driver.Catalogue().RegisterTemplate(Panel_Authenticate::kTemplateKey, [&loginScreens](GameObject& root) {
        ++loginScreens;
        Panel_Authenticate::BuildTemplate(root);
    });
    struct RestoredDeployment {
        DeploymentSettings saved = DeploymentSettings::Shared();
        ~RestoredDeployment() { DeploymentSettings::Shared() = saved; }
    } restored;
    DeploymentSettings::Shared().onlineServicesBaseUrl = server.HttpUrl() + "/";
    server.Hold("GET /OnlineServicesConfig.json");
    driver.Coordinator().clientState = PemtarClientState::Online;
    ASSERT_TRUE(nakama->socket);
    // The closed socket reaches the facade as the login's connection wires it.
    auto closed = nakama->socket->onClosed.Subscribe([this](const NakamaSocketClosed&) { nakama->SocketClosed(); });
    const std::string first = Push(1004, "");
    const std::string second = Push(1004, "");
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Authenticate>() && !Stored(first); }));
    ASSERT_TRUE(RunUntil([&] { return !nakama->IsSocketConnected(); }));
    Settle();
    driver.Step(1.0);
    Settle();
    // The closed socket started no login of its own, and the second notice none either.
    EXPECT_EQ(loginScreens, 1);
    EXPECT_EQ(Calls("GET /OnlineServicesConfig.json"), 1u);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Authenticate>());
    EXPECT_FALSE(nakama->accountBanLogoutRunning);
    // The second notice was dropped whole: it stays on the server for the next sweep.
    EXPECT_TRUE(Stored(second));
}

TEST_F(NotificationDispatch, APartyInvitationWithTheLobbyOnTop) {
    auto& buddy = Other("buddy");
    Befriend(buddy.userId);
    driver.OpenScreen<Panel_Party>();
    driver.Frames(2);
    ASSERT_TRUE(driver.Coordinator().PanelIsUp<Panel_Party>());
    ASSERT_FALSE(nakama->currentParty);

    // No party yet: stored and announced, but no accept-toast over the lobby.
    const std::string id = Push(201, buddy.userId, "PartyInvitationPayload", Invitation(me, "party-1"));
    EXPECT_TRUE(RunUntil([&] { return nakama->receivedPartyInviteDictionary.count(id) > 0; }));
    Settle();
    EXPECT_EQ(driver.Find("AcceptToastMsg(Clone)"), nullptr);
    EXPECT_EQ(events, std::vector<std::string>{"PartyInvitation party-1"});
    EXPECT_TRUE(Stored(id));

    // In the lobby's party: no trace at all, and the lobby stays as it was.
    Await(nakama->CreateParty(2));
    ASSERT_TRUE(nakama->currentParty);
    const std::string partyId = nakama->currentParty->partyId;
    events.clear();
    const std::string inParty = Push(201, buddy.userId, "PartyInvitationPayload", Invitation(me, "party-2"));
    Settle();
    EXPECT_FALSE(nakama->receivedPartyInviteDictionary.count(inParty));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Stored(inParty));
    EXPECT_EQ(driver.Find("AcceptToastMsg(Clone)"), nullptr);
    EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Party>());
    ASSERT_TRUE(nakama->currentParty);
    EXPECT_EQ(nakama->currentParty->partyId, partyId);
}
