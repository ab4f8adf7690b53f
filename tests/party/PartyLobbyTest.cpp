// The real party lobby on the test server, headless on the virtual clock: the screen's player
// leads or joins a party whose other member is a headless client; the ready check travels both
// ways, a start with an unready member only warns, a party of two in the arena for teams places
// a party ticket, a member's cancel brings both back to gathering, and a match found hands both
// players to the same match; a member accepts an invitation into the lobby, and a kick sends it
// back to the main screen.
#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/settings/PlayerPrefsData.h"
#include "match/Panel_OnlineGame.h"
#include "match/PhotonVoicePlayerStates.h"
#include "party/AnimationArenaSection.h"
#include "party/ArenaItemPresenter.h"
#include "party/ArenaSectionController.h"
#include "party/Panel_Party.h"
#include "party/PartyInviteItemPresenter.h"
#include "party/PartyItemPresenter.h"
#include "party/PartyPlayerController.h"
#include "party/Popup_PartyInvitation.h"
#include "server/BackendRPCId.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/DeploymentSettings.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/party/PartyTestWorld.h"
#include "tests/support/SceneDriver.h"

namespace {

using P = PartyOpCodes;
using json = nlohmann::ordered_json;

struct PartyLobby : ::testing::Test {
    PartyLobby() {
        auto& deployment = DeploymentSettings::Shared();
        deployment.onlineServicesBaseUrl = "http://127.0.0.1:9/";
        deployment.gameServerHost = "127.0.0.1";
        deployment.gameServerPort = 9;
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(Market::Bazaar, 100, 7, "device"));
        party.InstallRpcs();
        sync = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        me = Connect("me", nakama);
        driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    }
    ~PartyLobby() override {
        if (HasFailure()) {
            const auto& lines = console.Lines();
            for (size_t i = lines.size() > 60 ? lines.size() - 60 : 0; i < lines.size(); ++i) {
                std::fprintf(stderr, "  | %s\n", lines[i].text.c_str());
            }
        }
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
        for (auto& other : others) other->nakama->Shutdown();
        nakama->Shutdown();
    }

    std::unique_ptr<PartyTestClient> Connect(const std::string& name, std::shared_ptr<NakamaManager> facade = {}) {
        return ConnectPartyClient(driver.Loop(), server, realtime, name, std::move(facade));
    }
    PartyTestClient& Other(const std::string& name) {
        others.push_back(Connect(name));
        return *others.back();
    }

    bool RunUntil(const std::function<bool()>& done, int64_t frames = 400000) { return driver.Loop().RunUntil(done, frames); }
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        return task.GetResult();
    }
    void Await(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
    }

    Panel_Party& OpenLobby(const std::string& arena, PartyMemberState role) {
        auto& lobby = driver.OpenScreen<Panel_Party>();
        lobby.Setup(MatchmakerData(DefaultArenaMap().at(arena)), role, PartyState::Party);
        driver.Frames(2);
        return lobby;
    }
    PartyItemPresenter& Slot(Panel_Party& lobby, int32_t index) { return *lobby.partyPlayerController->Slot(index); }
    // The screen's player and another in one group, both in its chat: what reaches the other's
    // chat is gathered in the list. None when a chat could not be joined.
    std::shared_ptr<std::vector<ChannelMessage>> ShareAGroupWithAReader() {
        auto& reader = Other("reader");
        TestGroup fixture;
        fixture.name = "شیرهای پایتخت";
        fixture.members = {{me->userId, 0}, {reader.userId, 2}};
        const std::string groupId = server.World().AddGroup(fixture);
        auto joined = Await(nakama->socket->JoinChat(groupId, ChannelType::Group));
        if (!joined.ok() || !Await(reader.nakama->socket->JoinChat(groupId, ChannelType::Group)).ok()) return nullptr;
        nakama->groupChatChannel = joined.value;
        ApiGroup group;
        group.id = groupId;
        group.name = fixture.name;
        nakama->group = group;
        auto seen = std::make_shared<std::vector<ChannelMessage>>();
        reader.nakama->socket->onChannelMessage.Add([seen](const ChannelMessage& message) { seen->push_back(message); });
        return seen;
    }
    static bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{false}};
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    TestServerParty party{server, realtime, matches};
    std::shared_ptr<NakamaManager> nakama;
    std::unique_ptr<PartyTestClient> me;
    std::vector<std::unique_ptr<PartyTestClient>> others;
    LoopHook sync;
};

TEST_F(PartyLobby, ALeaderAndAMemberGatherSearchAsAPartyCancelAndAreMatchedIntoOneMatch) {
    auto& lobby = OpenLobby("4_8_2", PartyMemberState::Leader);
    lobby.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return nakama->currentParty.has_value(); }));
    EXPECT_TRUE(lobby.matchMakerData.isParty);
    auto& member = Other("member");
    EXPECT_EQ(Await(member.nakama->JoinParty(nakama->currentParty->partyId)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return lobby.lastPlayerInListIndex == 1; }));
    // The member sits in slot 1, not ready, with a kick button on the leader's phone.
    EXPECT_TRUE(Shown(Slot(lobby, 1).readyCheckRedImageGameObject));
    EXPECT_TRUE(Slot(lobby, 1).kickButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(Slot(lobby, 1).playerNameText->text, "member");

    // A start with the member not ready only warns, on both phones.
    lobby.OnStartMatchButton();
    ASSERT_TRUE(RunUntil([&] { return !member.data.empty(); }));
    EXPECT_EQ(member.data.back().first, P::ReadyStatusAlert);
    EXPECT_TRUE(Shown(lobby.startMatchMessageBoxGameObject));
    EXPECT_EQ(lobby.partyState, PartyState::Party);

    // The member's ready mark reaches the leader's slot.
    ASSERT_TRUE(RunUntil([&] { return member.nakama->currentParty.has_value(); }));
    Await(member.nakama->SendPartyOpCode(P::ReadyStatus, json(member.userId)));
    ASSERT_TRUE(RunUntil([&] { return Shown(Slot(lobby, 1).readyCheckGreenImageGameObject); }));

    // A party of two in the arena for teams enters the matchmaker as a party.
    lobby.OnStartMatchButton();
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 1; }));
    EXPECT_FALSE(realtime.Tickets()[0].partyId.empty());
    EXPECT_EQ(lobby.partyState, PartyState::MatchMaking);
    ASSERT_TRUE(RunUntil([&] { return member.data.back().first == P::StartPartyMatchMaker; }));

    // The member cancels: the leader's lobby drops the ticket and gathers again.
    Await(member.nakama->SendPartyOpCode(P::PartyMemberLeftMatchmaking, json(member.userId)));
    ASSERT_TRUE(RunUntil([&] { return lobby.partyState == PartyState::Party && realtime.OpenTickets() == 0; }));
    EXPECT_TRUE(Shown(Slot(lobby, 1).readyCheckRedImageGameObject));

    // Ready again, start again, and two players alone make the match.
    Await(member.nakama->SendPartyOpCode(P::ReadyStatus, json(member.userId)));
    ASSERT_TRUE(RunUntil([&] { return nakama->partyPlayerDictionary.Find(member.userId)->Ready; }));
    lobby.OnStartMatchButton();
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 1; }));
    auto& solo1 = Other("solo1");
    auto& solo2 = Other("solo2");
    solo1.nakama->AddToMatchMaker(DefaultArenaMap().at("4_8_2"));
    solo2.nakama->AddToMatchMaker(DefaultArenaMap().at("4_8_2"));
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 3; }));
    matches.RunMatchmaker();
    ASSERT_TRUE(RunUntil([&] { return Shown(lobby.matchMakerMatchedGameObject); }));
    ASSERT_TRUE(RunUntil([&] { return member.matched.size() == 1; }));
    // The found players fill the slots after the member; then the match screen replaces the lobby.
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_OnlineGame>(); }));
    const std::string matchId = member.matched[0].matchId;
    ASSERT_TRUE(RunUntil([&] { return nakama->currentMatch.has_value(); }));
    EXPECT_EQ(nakama->currentMatch->matchId, matchId);
}

TEST_F(PartyLobby, ALobbyGatheringAgainIgnoresAMatchedEvent) {
    auto& lobby = OpenLobby("2_8_0", PartyMemberState::Leader);
    MatchmakerMatched matched;
    matched.matchId = "3b7c0d4e-0000-4000-8000-000000000009.nk1";
    nakama->SocketOnReceivedMatchmakerMatched(matched);
    driver.Frames(5);
    EXPECT_TRUE(console.Contains("OnReceivedMatchmakerMatched ignored: the lobby is not searching"));
    EXPECT_FALSE(Shown(lobby.matchMakerMatchedGameObject));
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_OnlineGame>());
}

TEST_F(PartyLobby, ALobbyOpenedInPlaceOfALobbyKeepsItsListenersAndItsParty) {
    auto& first = OpenLobby("4_8_2", PartyMemberState::Leader);
    first.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return nakama->currentParty.has_value(); }));
    WeakRef<Panel_Party> old(&first);
    // Set up at once, as the navigator does: the first lobby's clean-up comes after.
    auto* opened = driver.Coordinator().OpenPanel<Panel_Party>();
    ASSERT_TRUE(opened);
    ASSERT_NE(opened, &first);
    auto& second = *opened;
    second.Setup(MatchmakerData(DefaultArenaMap().at("4_8_2")), PartyMemberState::Leader, PartyState::Party);
    driver.Frames(5);
    ASSERT_FALSE(old) << "the first lobby is gone";
    EXPECT_TRUE(nakama->currentParty.has_value());
    auto broker = ServiceLocator::TryFind<EventBroker>();
    ASSERT_TRUE(broker);
    EXPECT_TRUE(broker->SocketOnReceivedPartyData.HasListeners());
    EXPECT_TRUE(broker->SocketOnReceivedMatchmakerMatched.HasListeners());
}

TEST_F(PartyLobby, AnInvitationOpensTheLobbyAsAMemberAndAKickSendsItHome) {
    auto& leader = Other("leader");
    Await(leader.nakama->CreateParty(2));
    ASSERT_TRUE(leader.nakama->currentParty);
    PartyInviteData invite(me->userId, leader.nakama->currentParty->partyId, "4_8_2", *leader.nakama->selfNakamaUserData);
    nakama->OnAcceptPartyInvite(invite);
    ASSERT_TRUE(RunUntil([&] {
        auto [up, lobby] = driver.Coordinator().GetIfPanelIsUp<Panel_Party>(1);
        return up && lobby && lobby->lastPlayerInListIndex == 1;
    }));
    auto* lobby = driver.Coordinator().GetIfPanelIsUp<Panel_Party>(1).second;
    EXPECT_EQ(lobby->partyMemberState, PartyMemberState::Member);
    EXPECT_TRUE(Shown(Slot(*lobby, 1).leaderMarkGameObject));
    EXPECT_TRUE(Shown(Slot(*lobby, 0).readyCheckRedImageGameObject));

    // The ready toggle travels to the leader, and back.
    lobby->OnReadyButton();
    ASSERT_TRUE(RunUntil([&] { return !leader.data.empty(); }));
    EXPECT_EQ(leader.data[0], std::make_pair(P::ReadyStatus, "\"" + me->userId + "\""));
    EXPECT_FALSE(lobby->backButton->Interactable());
    lobby->OnReadyButton();
    ASSERT_TRUE(RunUntil([&] { return leader.data.size() == 2; }));
    EXPECT_EQ(leader.data[1].first, P::NotReadyStatus);

    // The leader kicks the member: its lobby leaves the party and the main screen opens.
    Await(leader.nakama->KickPartyPlayer(me->userId));
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Main>(); }));
    EXPECT_FALSE(nakama->currentParty);
    ASSERT_TRUE(RunUntil([&] { return leader.left.size() == 1; }));
}

TEST_F(PartyLobby, AFullPartyRefusedAtTheDoorShowsTheFailureDialogInsteadOfTheLobby) {
    auto& leader = Other("leader");
    auto& first = Other("first");
    Await(leader.nakama->CreateParty(2));
    EXPECT_EQ(Await(first.nakama->JoinParty(leader.nakama->currentParty->partyId)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return realtime.PartyOf(leader.nakama->currentParty->partyId)->presences.size() == 2; }));
    driver.OpenScreen<Panel_Main>();
    nakama->OnAcceptPartyInvite(
        PartyInviteData(me->userId, leader.nakama->currentParty->partyId, "4_8_2", *leader.nakama->selfNakamaUserData));
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PopupIsUp<Popup_ConnectionFailed>(); }));
    EXPECT_TRUE(console.Contains("OnAcceptPartyInvite"));
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_Party>());
}

}  // namespace

namespace {

// The lobby's invite opens the invitation dialog on the party it made, and a friend's invite
// button sends the invitation through the server and records it.
TEST_F(PartyLobby, TheLobbysInviteOpensTheInvitationDialogWhoseButtonInvitesAFriend) {
    auto& mate = Other("mate");
    Friend record;
    record.user.id = mate.userId;
    record.user.displayName = "mate";
    record.user.createTime = NakamaTimePoint(std::chrono::seconds(1700000000));
    nakama->mutualFriendsDictionary[mate.userId] = record;
    auto& lobby = OpenLobby("4_8_2", PartyMemberState::Leader);
    lobby.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PopupIsUp<Popup_PartyInvitation>(); }));
    ASSERT_TRUE(nakama->currentParty);
    auto* object = driver.Find("Popup_PartyInvitation(Clone)");
    ASSERT_NE(object, nullptr);
    auto* dialog = object->GetComponent<Popup_PartyInvitation>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->matchmakerData.partyID, nakama->currentParty->partyId);
    ASSERT_EQ(dialog->partyInviteItemDictionary.count(mate.userId), 1u);
    driver.Frames(2);
    dialog->partyInviteItemDictionary.at(mate.userId)->OnInviteButton();
    ASSERT_TRUE(RunUntil([&] { return nakama->sentPartyInviteDictionary.count(mate.userId) > 0; }));
    EXPECT_EQ(nakama->sentPartyInviteDictionary.at(mate.userId).partyInviteData.partyId, nakama->currentParty->partyId);
    dialog->Close();
    driver.Frames(2);
}

// The main screen's set-up lets go of a party the player still holds: a leader closes it, a member
// leaves it and the leader's party goes on.
TEST_F(PartyLobby, TheMainScreenClosesALeadersPartyAndLeavesAMembersOne) {
    server.OnRpc(BackendRPCId::RPCIdTimeUnix, [](const TestRpcCall&) { return TestRpcReply::Ok(R"({"time":1798400000123})"); });
    auto& first = Other("first");
    Await(nakama->CreateParty(2));
    ASSERT_TRUE(nakama->currentParty);
    const std::string own = nakama->currentParty->partyId;
    EXPECT_EQ(Await(first.nakama->JoinParty(own)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return realtime.PartyOf(own) && realtime.PartyOf(own)->presences.size() == 2; }));
    auto& home = driver.OpenScreen<Panel_Main>();
    Await(home.Setup());
    EXPECT_FALSE(nakama->currentParty);
    ASSERT_TRUE(RunUntil([&] { return !realtime.PartyOf(own); }));

    auto& leader = Other("leader");
    Await(leader.nakama->CreateParty(2));
    const std::string theirs = leader.nakama->currentParty->partyId;
    EXPECT_EQ(Await(nakama->JoinParty(theirs)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return realtime.PartyOf(theirs) && realtime.PartyOf(theirs)->presences.size() == 2; }));
    auto& again = driver.OpenScreen<Panel_Main>();
    Await(again.Setup());
    EXPECT_FALSE(nakama->currentParty);
    ASSERT_TRUE(RunUntil([&] { return realtime.PartyOf(theirs) && realtime.PartyOf(theirs)->presences.size() == 1; }));
    EXPECT_TRUE(leader.nakama->currentParty);
}

}  // namespace

namespace {

// The row's entrance: the sign grows past its size, then the seats the arena shows fly from the
// sign past their places and settle, four apart in a four-seat arena and two around the sign in
// the arena for teams, while the sign shrinks and grows back.
TEST_F(PartyLobby, TheSlotsFlyInFromTheSignPastTheirPlacesAndSettle) {
    struct Case {
        const char* name;
        const char* arena;
        int32_t seats;
    };
    for (const Case& c : {Case{"four seats", "4_8_0", 4}, Case{"the arena for teams", "4_8_2", 2}}) {
        SCOPED_TRACE(c.name);
        auto& lobby = driver.OpenScreen<Panel_Party>();
        lobby.Setup(MatchmakerData(DefaultArenaMap().at(c.arena)), PartyMemberState::Locked, PartyState::Party);
        auto& row = *lobby.partyPlayerController.Get();
        auto& sign = *row.vsImageGameObject.Get();
        auto at = [&](int32_t i) { return Slot(lobby, i).GetGameObject().GetComponent<RectTransform>()->AnchoredPosition(); };
        auto out = [&](int32_t i) {
            auto& slot = Slot(lobby, i);
            return (c.seats == 4 ? slot.fourOutLocationTransform : slot.twoOutLocationTransform)->AnchoredPosition();
        };
        auto idle = [&](int32_t i) {
            auto& slot = Slot(lobby, i);
            return (c.seats == 4 ? slot.fourIdleLocationTransform : slot.twoIdleLocationTransform)->AnchoredPosition();
        };
        // The slots wait hidden while the sign grows to one and a half.
        EXPECT_FALSE(Slot(lobby, 0).GetGameObject().ActiveSelf());
        ASSERT_TRUE(RunUntil([&] { return Slot(lobby, 0).GetGameObject().ActiveSelf(); }, 100));
        EXPECT_FLOAT_EQ(sign.LocalScale().x, 1.5f);
        EXPECT_EQ(at(0), row.startLocationTransform->AnchoredPosition());
        for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(Slot(lobby, i).GetGameObject().ActiveSelf(), i < c.seats);
        // Past their places first, with the sign at its smallest, then at rest.
        ASSERT_TRUE(RunUntil([&] { return at(0) == out(0); }, 100));
        EXPECT_FLOAT_EQ(sign.LocalScale().x, 0.8f);
        driver.Step(0.2);
        for (int32_t i = 0; i < c.seats; ++i) EXPECT_EQ(at(i), idle(i));
        EXPECT_FLOAT_EQ(sign.LocalScale().x, 1.0f);
        EXPECT_NE(idle(0).x, out(0).x);
    }
}

}  // namespace

namespace {

// Going to the background: a member's lobby leaves the party and goes home, and the leader's
// party goes on without it; a leader's lobby carries on as it was; a search alone is cancelled.
struct PartyLobbyPause : PartyLobby {
    ~PartyLobbyPause() override { Application::Shared().ResetState(); }
    static void Pause(bool paused) { Application::Shared().NotifyPaused(paused); }
};

TEST_F(PartyLobbyPause, AMembersPauseLeavesThePartyAndOpensTheMainScreen) {
    auto& leader = Other("leader");
    Await(leader.nakama->CreateParty(2));
    ASSERT_TRUE(leader.nakama->currentParty);
    const std::string partyId = leader.nakama->currentParty->partyId;
    nakama->OnAcceptPartyInvite(PartyInviteData(me->userId, partyId, "4_8_2", *leader.nakama->selfNakamaUserData));
    ASSERT_TRUE(RunUntil([&] {
        auto [up, lobby] = driver.Coordinator().GetIfPanelIsUp<Panel_Party>(1);
        return up && lobby && lobby->lastPlayerInListIndex == 1;
    }));
    Pause(true);
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Main>(); }));
    EXPECT_FALSE(driver.Coordinator().PanelIsUp<Panel_Party>());
    EXPECT_FALSE(nakama->currentParty);
    // The member left; the party stays open for its leader.
    ASSERT_TRUE(RunUntil([&] { return leader.left.size() == 1; }));
    EXPECT_EQ(leader.left[0][0].UserId, me->userId);
    ASSERT_TRUE(realtime.PartyOf(partyId));
    EXPECT_EQ(realtime.PartyOf(partyId)->presences.size(), 1u);
    Pause(false);
}

TEST_F(PartyLobbyPause, ALeadersLobbyCarriesOnThroughPauseAndResume) {
    auto& lobby = OpenLobby("4_8_2", PartyMemberState::Leader);
    lobby.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return nakama->currentParty.has_value(); }));
    auto& member = Other("member");
    EXPECT_EQ(Await(member.nakama->JoinParty(nakama->currentParty->partyId)), JoinPartyStatus::Ok);
    ASSERT_TRUE(RunUntil([&] { return lobby.lastPlayerInListIndex == 1; }));
    for (bool paused : {true, false}) {
        SCOPED_TRACE(paused ? "pause" : "resume");
        Pause(paused);
        driver.Step(1);
        EXPECT_TRUE(driver.Coordinator().PanelIsUp<Panel_Party>());
        ASSERT_TRUE(nakama->currentParty);
        EXPECT_EQ(lobby.lastPlayerInListIndex, 1);
        EXPECT_TRUE(member.left.empty());
    }
}

TEST_F(PartyLobbyPause, ASearchAloneIsCancelledOnPause) {
    auto& alone = OpenLobby("4_8_2", PartyMemberState::Locked);
    alone.OnStartMatchButton();
    // The ticket's reply has arrived: a cancel before it has no ticket to withdraw.
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 1 && nakama->matchmakerTicket.has_value(); }));
    EXPECT_EQ(alone.partyState, PartyState::MatchMaking);
    Pause(true);
    ASSERT_TRUE(RunUntil([&] { return alone.partyState == PartyState::Party && realtime.OpenTickets() == 0; }));
    Pause(false);
}

}  // namespace

namespace {

// The leader's post in the group chat: made through the invitation dialog with the lobby's
// status and party, forgotten when a lobby sets up, and rewritten as the match starts when the
// lobby goes.
TEST_F(PartyLobby, TheLeadersGroupPostCarriesTheLobbysStatusAndIsRewrittenWhenTheLobbyGoes) {
    auto seen = ShareAGroupWithAReader();
    ASSERT_TRUE(seen);
    auto status = [&](size_t i) {
        json envelope = json::parse((*seen)[i].content);
        return json::parse(envelope["DATA"].get<std::string>()).value("partyStatus", -1);
    };

    nakama->currentPartyInviteMessageData = ChannelMessageAck();  // left by an earlier lobby
    auto& lobby = OpenLobby("4_8_2", PartyMemberState::Leader);
    EXPECT_FALSE(nakama->currentPartyInviteMessageData);
    lobby.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PopupIsUp<Popup_PartyInvitation>(); }));
    auto* dialog = dynamic_cast<Popup_PartyInvitation*>(driver.Coordinator().currentPopup());
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->sendInviteToGroupButton->GetGameObject().ActiveSelf());
    dialog->sendInviteToGroupButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return seen->size() == 1 && nakama->currentPartyInviteMessageData.has_value(); }));
    EXPECT_EQ(status(0), static_cast<int>(PartyStatusEnum::OpenToJoin));
    const std::string partyId = nakama->currentParty->partyId;
    EXPECT_NE((*seen)[0].content.find(partyId), std::string::npos);

    driver.Coordinator().CloseAllPopup();
    driver.OpenScreen<Panel_Main>();
    ASSERT_TRUE(RunUntil([&] { return seen->size() == 2; }));
    EXPECT_EQ((*seen)[1].code, 1);
    EXPECT_EQ((*seen)[1].messageId, (*seen)[0].messageId);
    EXPECT_EQ(status(1), static_cast<int>(PartyStatusEnum::MatchStarted));
}


// The lobby's own tasks post the invitation; a lobby that closes before the server answers
// leaves the post to the facade, which keeps its acknowledgement for the next rewrite.
Task<void> PostFromTheLobby(WeakRef<Panel_Party> lobby) {
    if (lobby) lobby->SendInviteToGroup();
    co_return;
}

TEST_F(PartyLobby, TheGroupPostOutlivesALobbyThatClosesBeforeTheServerAnswers) {
    auto seen = ShareAGroupWithAReader();
    ASSERT_TRUE(seen);
    auto& opened = OpenLobby("4_8_2", PartyMemberState::Leader);
    WeakRef<Panel_Party> lobby(&opened);
    opened.InviteFriends();
    ASSERT_TRUE(RunUntil([&] { return nakama->currentParty.has_value(); }));
    driver.Coordinator().CloseAllPopup();

    server.Hold("channel_message_send");
    FireAndForget(opened.StartTask([lobby] { return PostFromTheLobby(lobby); }));
    driver.Frames(3);
    driver.Coordinator().CloseAllPanels();
    driver.Frames(2);
    ASSERT_FALSE(lobby) << "the lobby closed while the post waited";
    server.Release("channel_message_send");
    ASSERT_TRUE(RunUntil([&] { return seen->size() == 1 && nakama->currentPartyInviteMessageData.has_value(); }));
    EXPECT_EQ(nakama->currentPartyInviteMessageData->messageId, (*seen)[0].messageId);
}
}  // namespace

namespace {

// The main screen set up against the test server (its set-up awaited, so its buttons are wired),
// its online button pressed and the arena section's entrance played.
Panel_Main& ShowArenaSection(SceneDriver& driver, double entranceSeconds) {
    PlayerPrefsData::SetHasSeenEnterEmail(true);  // no e-mail suggestion over the game buttons
    auto& home = driver.OpenScreen<Panel_Main>();
    auto setup = home.Setup();
    EXPECT_TRUE(driver.Loop().RunUntil([&] { return setup.IsCompleted(); }, 400000));
    driver.Step(1);
    EXPECT_TRUE(driver.Tap("OnlineButton"));
    driver.Step(entranceSeconds);
    EXPECT_TRUE(home.ArenaSectionOpen());
    return home;
}

// The main screen's online button shows the arena section with its cards; the team arena's card
// opens the lobby, and a search there alone is matched with three other players.
TEST_F(PartyLobby, APlayerOnTheMainScreenChoosesTheTeamArenaAndIsMatched) {
    ShowArenaSection(driver, 0.6);
    auto& section = driver.Get<ArenaSectionController>("ArenaSection(Clone)");
    EXPECT_EQ(section.teamFour->arenaItem->name, "4_8_2");
    EXPECT_EQ(section.teamFour->GetGameObject().LocalScale().x, 1);
    ASSERT_TRUE(driver.Tap("TeamFour"));
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Party>(); }));
    auto* lobby = driver.Coordinator().GetIfPanelIsUp<Panel_Party>(1).second;
    ASSERT_TRUE(lobby);
    EXPECT_EQ(lobby->matchMakerData.ArenaItem->name, "4_8_2");
    driver.Step(0.6);

    // A seat muted in the last match is not muted in the next.
    PhotonVoicePlayerStates::AddOrSet(PlayerID::Player_Two, true);
    lobby->OnStartMatchButton();
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 1; }));
    for (const char* name : {"solo1", "solo2", "solo3"}) Other(name).nakama->AddToMatchMaker(DefaultArenaMap().at("4_8_2"));
    ASSERT_TRUE(RunUntil([&] { return realtime.OpenTickets() == 4; }));
    matches.RunMatchmaker();
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_OnlineGame>(); }));
    EXPECT_FALSE(PhotonVoicePlayerStates::GetValue(PlayerID::Player_Two));
    ASSERT_TRUE(RunUntil([&] { return nakama->currentMatch.has_value(); }));
    EXPECT_FALSE(others[0]->matched.empty());
    EXPECT_EQ(nakama->currentMatch->matchId, others[0]->matched[0].matchId);
}

// The top bar's back button runs the arena section's leave tween with the other pages' and
// closes the section half a second later.
TEST_F(PartyLobby, TheMainScreensBackButtonSlidesTheArenaPanelsAndClosesTheSection) {
    auto& home = ShowArenaSection(driver, 1);
    auto& section = driver.Get<ArenaSectionController>("ArenaSection(Clone)");
    ASSERT_TRUE(section.arenaSection);
    auto& motion = *section.arenaSection;
    home.BackButton();
    EXPECT_EQ(motion.arenaPanel->AnchoredPosition(), motion.arenaPanelStart->AnchoredPosition());
    EXPECT_TRUE(home.ArenaSectionOpen());
    driver.Step(0.6);
    EXPECT_FALSE(home.ArenaSectionOpen());
    EXPECT_EQ(motion.arenaPanel->AnchoredPosition(), motion.arenaPanelFinal->AnchoredPosition());
}

}  // namespace
