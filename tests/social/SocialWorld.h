/*
 * Runs a signed-in client against a test server in the same process: the test thread steps the
 * client's frames while the server answers on its own thread. The constructor installs the
 * server's procedures, connects "me", puts that facade in the ServiceLocator and then hooks
 * recorders to its broker. A test starts a call, hands the task to Await or waits with RunUntil,
 * and then reads the recorded lists, the toasts, the log or the server's calls. The destructor
 * shuts the facades down while the loop and the server still exist.
 */
#pragma once
// The client's scene against the test server with the social procedures, and "me": a facade
// signed in with its socket connected and the notification, chat and status events subscribed
// as the connection does. Other players are accounts (Player) or connected clients of their own
// (Connect). What the broker raised is recorded.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Console.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/ServiceLocator.h"
#include "framework/toasts/ToastMsg.h"
#include "engine/ui/Text.h"
#include "server/NakamaManager.h"
#include "tests/framework/RecordingPlatform.h"
#include "tests/party/PartyTestWorld.h"
#include "tests/support/SceneDriver.h"
#include "tests/support/TestServerSocial.h"

struct SocialWorld : ::testing::Test, WeakReferable {
    SocialWorld() {
        // The driver's clock is virtual, so frames would race through without giving the server
        // thread real time. With 50 microseconds a frame, RunUntil's default of 200000 frames
        // waits at least 10 real seconds before it gives up.
        idle = driver.Loop().AddHook(LoopPhase::EndOfFrame, [] { std::this_thread::sleep_for(std::chrono::microseconds(50)); });
        party.InstallRpcs();
        social.InstallRpcs();
        // This hook is shared by the whole process and outlives the fixture, so the destructor
        // sets it back to null.
        NakamaManager::Sections().hasGroup = [](NakamaManager& n) { return n.HasGroup(); };
        client = Connect("me");
        me = client->userId;
        nakama = client->nakama;
        // Both services stay registered until the driver's destructor clears the locator.
        ServiceLocator::Register(nakama);
        ServiceLocator::Register(std::make_shared<BIManager>(Market::Myket, false));
        auto& broker = *client->broker;
        // The recorders are added after Connect has returned, so whatever was raised while
        // connecting is not in the lists. The table is copied, which keeps each entry as it was at
        // its event even if the shared table changes later.
        broker.FriendStatusUpdated.Add(*this, [this](const std::shared_ptr<FriendStatusTable>& table) {
            statusUpdates.push_back(*table);
        });
        broker.FriendRemoval.Add(*this, [this](const std::string& id) { events.push_back("FriendRemoval " + id); });
        broker.DeleteDirectChat.Add(*this, [this](const std::string& id) { events.push_back("DeleteDirectChat " + id); });
        broker.SocketOnReceivedChannelMessage.Add(*this, [this](const ChannelMessage& m) { messages.push_back(m); });
        // A request without a user id is still recorded, as "NewFriendRequest " with nothing after
        // the space.
        broker.ReceivedNewFriendRequestNotification.Add(
            *this, [this](const NakamaUserData& p) { events.push_back("NewFriendRequest " + p.UserID.value_or("")); });
        broker.ReceivedFriendRequestAcceptedNotification.Add(*this, [this] { events.push_back("FriendRequestAccepted"); });
        broker.OnReceivedNewPartyInvitation.Add(
            *this, [this](const PartyInviteData& d) { events.push_back("PartyInvitation " + d.partyId); });
    }
    // Members are destroyed only after this body, so each facade shuts down with its server, loop
    // and recording lists still alive.
    ~SocialWorld() override {
        NakamaManager::Sections().hasGroup = nullptr;
        client->nakama->Shutdown();
        for (auto& other : clients) other->nakama->Shutdown();
    }

    // A connected client with the social events subscribed.
    std::unique_ptr<PartyTestClient> Connect(const std::string& name) {
        auto connected = ConnectPartyClient(driver.Loop(), server, realtime, name);
        connected->nakama->InitializeNotificationEvents();
        connected->nakama->InitializeChatChannelEvents();
        connected->nakama->InitializeStatusEvents();
        return connected;
    }
    // The fixture owns the client until the test ends. The reference stays good when more clients
    // are added, because the vector moves only the pointers.
    PartyTestClient& Other(const std::string& name) {
        clients.push_back(Connect(name));
        return *clients.back();
    }
    // An account with that name, not connected; its user id.
    std::string Player(const std::string& name) {
        TestAccount account;
        account.username = name;
        account.displayName = name;
        return server.World().AddAccount(account);
    }
    // Makes `other` my mutual friend on the server and in my cache.
    void Befriend(const std::string& other) {
        // The server must know the friendship before the list is fetched. The fetch is awaited for
        // its effect on the client's cache, and its result is dropped.
        server.World().SetFriends(me, other, 0, 0);
        (void)Await(nakama->GetFriendMutualList());
    }

    // The condition is checked before each frame and once more after the last, so one that already
    // holds costs no frame, and 3 frames give up to 4 checks.
    bool RunUntil(const std::function<bool()>& done, int frames = 200000) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            driver.Frames(1);
        }
        return done();
    }
    // For when there is no condition to wait on, such as showing that an event did not come. 60
    // frames of 300 microseconds, plus 50 from the idle hook, give the server at least 21 ms.
    void Settle() {
        for (int i = 0; i < 60; ++i) {
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }
    template <typename T>
    T Await(Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        return task.GetResult();
    }
    void Await(Task<void> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); })) << "the task did not finish";
        // Called for its error alone, so that a failed task throws here and does not pass
        // unnoticed.
        task.GetResult();
    }
    // The texts of the toasts on screen, newest first.
    std::vector<std::string> Toasts() {
        std::vector<std::string> texts;
        // One shown toast is enough to reach the area that holds them all. With none on screen the
        // area is null and the list comes back empty.
        auto* first = driver.Find("ToastMsg(Clone)");
        auto* area = first ? first->Parent() : nullptr;
        for (size_t i = 0; area && i < area->ChildCount(); ++i) {
            auto* msg = area->GetChild(i)->GetComponent<ToastMsg>();
            if (msg && msg->text && area->GetChild(i)->ActiveSelf()) texts.push_back(msg->text->text);
        }
        return texts;
    }
    [[nodiscard]] bool Logged(const std::string& part) const {
        for (const auto& line : console.Lines()) {
            if (line.text.find(part) != std::string::npos) return true;
        }
        return false;
    }
    size_t Calls(const std::string& kind) const { return server.CallsOf(kind).size(); }

    // Members are built in this order and destroyed in reverse. The server comes before the parts
    // built on it, the driver before the platform that takes its data path, and the clients after
    // the loop they run on.
    ConsoleCapture console;
    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    TestServerParty party{server, realtime, matches};
    TestServerSocial social{server, realtime};
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    // Declared after the driver, so the hook goes before the loop it is attached to.
    LoopHook idle;
    std::unique_ptr<PartyTestClient> client;
    std::vector<std::unique_ptr<PartyTestClient>> clients;
    std::string me;
    std::shared_ptr<NakamaManager> nakama;
    // This list and the two below are fed by the broker of `client` alone, as Other adds no
    // recorders. They grow through the whole test, in the order the events came.
    std::vector<FriendStatusTable> statusUpdates;
    std::vector<std::string> events;
    std::vector<ChannelMessage> messages;
};
