// Two games on one machine against the local game server: the leader's game makes a party and
// invites a friend; the friend's game, with its inbox open over the main screen, sees the
// invitation arrive as a row, accepts it there, and the two form the party, the friend's game on
// the party lobby and the invitation gone from the server.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Console.h"
#include "engine/ui/Button.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "home/Panel_Main.h"
#include "match/ArenaDatas.h"
#include "party/Panel_Party.h"
#include "server/GameConfigurationManager.h"
#include "social/Popup_Notifications.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/party/PartyTestWorld.h"
#include "tests/server/LocalServerFixtures.h"
#include "tests/support/CosmeticServices.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/SceneTaps.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

// A fixture runs a local game server and two signed-in clients on one frame loop, and a single
// test drives them through a party invitation. Screens reach their services through the
// ServiceLocator, so only the friend's facade and broker are registered there, while the leader is
// driven purely by facade calls. The friendship has to exist before the test body starts. From
// then on the test waits by turning frames until a condition holds, because screens and client
// tasks advance on the same loop.
std::unique_ptr<LocalGameServer> StartLocalServer() {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = LocalServerFixtures();
    options.seed = 3;
    options.realTime = false;
    return std::make_unique<LocalGameServer>(options);
}

struct InboxPartyOnLocalServer : ::testing::Test {
    InboxPartyOnLocalServer() {
        // Each frame gives up 50 microseconds, so the loop does not spin through its frames before
        // the server's answers can arrive.
        idle = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        ServiceLocator::Register(std::make_shared<GameConfigurationManager>(Market::Bazaar, 100, 7, "device"));
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Myket, false));
        RegisterCosmeticServices(driver);
        std::ifstream in(LocalServerFixtures() / "procedures.json");
        // The file holds several documents by name. The arena one is dumped back to text because
        // ProcessArenaJson takes a string, and at() throws when the key is missing, which fails
        // the test during setup.
        arenas = ProcessArenaJson(nlohmann::json::parse(in).at("arena_data_config_get").dump());

        leader = ConnectPartyClient(driver.Loop(), local->Server(), local->Realtime(), "leader");
        // The friend's game: its facade and broker are the registered ones its screens use, and
        // its socket's notifications go through the game's dispatcher.
        auto facade = std::make_shared<NakamaManager>();
        // Set before the facade connects and before its notification events are initialised, so
        // the dispatcher and the screens share one broker.
        facade->eventBroker = broker;
        ServiceLocator::Register(broker);
        ServiceLocator::Register(facade);
        mate = ConnectPartyClient(driver.Loop(), local->Server(), local->Realtime(), "friend", facade);
        facade->InitializeNotificationEvents();
        for (auto* player : {leader.get(), mate.get()}) player->nakama->arenaItemDictionary = arenas;
        // State 0 in both directions makes them mutual friends, and each one's listing in the test
        // must then hold exactly one entry. A pending request would use two different states.
        local->Server().World().SetFriends(leader->userId, mate->userId, 0, 0);
        driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    }
    ~InboxPartyOnLocalServer() override {
        if (HasFailure()) {
            // Only a failed test prints the log, limited to its last 40 lines: 100 lines start at
            // index 60, 12 lines at 0. The size test also keeps the unsigned subtraction from
            // wrapping.
            const auto& lines = console.Lines();
            for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i) {
                std::fprintf(stderr, "  | %s\n", lines[i].text.c_str());
            }
        }
        // Screens close first and get two frames to finish while both facades still exist; only
        // then are the facades shut down.
        driver.Coordinator().CloseAllPopup();
        driver.Coordinator().CloseAllPanels();
        driver.Frames(2);
        leader->nakama->Shutdown();
        mate->nakama->Shutdown();
    }
    bool RunUntil(const std::function<bool()>& done) { return driver.Loop().RunUntil(done, 400000); }
    void Await(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        task.GetResult();
    }

    ConsoleCapture console;
    // Declared ahead of the driver and the clients, so it is destroyed after them.
    std::unique_ptr<LocalGameServer> local = StartLocalServer();
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    LoopHook idle;
    std::shared_ptr<EventBroker> broker = std::make_shared<EventBroker>();
    std::map<std::string, ArenaItem> arenas;
    std::unique_ptr<PartyTestClient> leader, mate;
};

TEST_F(InboxPartyOnLocalServer, TheFriendAcceptsTheInvitationInItsInboxAndThePartyForms) {
    auto& main = driver.OpenScreen<Panel_Main>();
    main.OnNotificationButtonClick();
    auto* inbox = PopupUp<Popup_Notifications>(driver);
    ASSERT_TRUE(inbox);
    auto ref = WeakRef(inbox);
    ASSERT_TRUE(RunUntil([&] { return ref && ref->contentObject->ActiveSelf(); }));
    // Empty at this point, which proves that the row found later arrived while the inbox was open.
    EXPECT_TRUE(inbox->inviteNotifItemPresenterDictionary.empty());

    for (auto* player : {leader.get(), mate.get()}) {
        auto listing = player->nakama->GetFriendMutualList();
        ASSERT_TRUE(RunUntil([&] { return listing.IsCompleted(); }));
        ASSERT_EQ(listing.GetResult().size(), 1u);
    }
    // A size of 2 lets the one friend fill the party, which the later wait on IsPartyFull depends
    // on.
    Await(leader->nakama->CreateParty(2));
    ASSERT_TRUE(leader->nakama->currentParty);
    const std::string partyId = leader->nakama->currentParty->partyId;
    Await(leader->nakama->SendPartyInvitation(mate->userId, partyId, "2_8_0"));

    // The invitation shows up in the open inbox as its only row, filled.
    const auto rowFilled = [&] {
        // The weak reference is tested first because the popup may be gone, and the size before
        // begin() is dereferenced. A duplicate row would keep this false until the wait gives up.
        if (!ref || ref->inviteNotifItemPresenterDictionary.size() != 1) return false;
        auto* row = ref->inviteNotifItemPresenterDictionary.begin()->second.Get();
        return row && !row->messageText->text.empty() && ref->contentObject->ActiveSelf();
    };
    ASSERT_TRUE(RunUntil(rowFilled)) << "the invitation did not reach the inbox";
    auto* row = inbox->inviteNotifItemPresenterDictionary.begin()->second.Get();
    EXPECT_EQ(row->data.partyId, partyId);
    EXPECT_EQ(row->data.notificationSenderId, leader->userId);
    EXPECT_NE(row->messageText->text.find("leader"), std::string::npos);
    // The server's copy must still exist before the accept, otherwise the empty check at the end
    // would prove nothing.
    EXPECT_EQ(local->Server().World().NotificationsOf(mate->userId).size(), 1u);

    row->acceptButton->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PanelIsUp<Panel_Party>(); })) << "the lobby did not open";
    ASSERT_TRUE(RunUntil([&] { return leader->nakama->IsPartyFull(); }));
    // Each client keeps its own player list, so both are awaited; a count of 2 is the player and
    // the other member.
    EXPECT_TRUE(RunUntil([&] {
        return mate->nakama->partyPlayerDictionary.Count() == 2 && leader->nakama->partyPlayerDictionary.Count() == 2;
    }));
    EXPECT_EQ(mate->nakama->currentParty->partyId, partyId);
    // The weak reference turns null once the popup is destroyed, so neither inbox nor row may be
    // used from here on.
    EXPECT_TRUE(RunUntil([&] { return !ref; })) << "the inbox closes once the lobby is up";
    EXPECT_TRUE(local->Server().World().NotificationsOf(mate->userId).empty()) << "the invitation is deleted";
}

}  // namespace
